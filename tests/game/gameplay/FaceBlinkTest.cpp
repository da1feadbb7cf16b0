// Blinking: the delay drawn at start and after every blink, the close and open curves frame by
// frame, an interval that ends blinking, blinks dropped while an eyes-shut expression shows, and
// the designer field names of the face components.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/FaceBlink.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AnimationCurve;
using engine::SkinnedMeshRenderer;
using engine::Vector2;
using engine::Vector3;

constexpr int kEyelid = 1;
constexpr int kShutExpression = 3;

// A head: one quad with five blend shapes, and a blinker on it.
struct BlinkScene {
  explicit BlinkScene(float frameTime, Vector2 interval) : world(frameTime) {
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetName("Head");
    mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)});
    mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    for (int s = 0; s < 5; ++s) mesh->AddBlendShape("Shape" + std::to_string(s), std::vector<Vector3>(4, Vector3(0, 0, 0.01f)));
    engine::GameObject* head = world.Object("Head");
    head_ = head->AddComponent<SkinnedMeshRenderer>();
    head_->SetSharedMesh(engine::RuntimeAssets::Keep(std::move(mesh)));
    blink = head->AddComponent<FaceBlink>();
    blink->_blendshapeIndex = kEyelid;
    blink->_delayInterval = interval;
    blink->_closeDuration = 0.25f;
    blink->_openDuration = 0.5f;
    blink->_closeCurve = AnimationCurve::Linear(0, 0, 1, 1);
    blink->_openCurve = AnimationCurve::Linear(0, 0, 1, 0.5f);  // tells the open half from the close half
    blink->_ignoreIfBlendshapeActive = {kShutExpression, 4};
  }

  float eyelid() const { return head_->GetBlendShapeWeight(kEyelid); }
  void SetShape(int index, float weight) { head_->SetBlendShapeWeight(index, weight); }

  // Eyelid weight after each of `frames` frames.
  std::vector<float> Run(int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      out.push_back(eyelid());
    }
    return out;
  }

  // Times (seconds since start) of the frames where a blink began.
  std::vector<float> BlinkStarts(float seconds, float frameTime) {
    std::vector<float> starts;
    float previous = 0;
    const int frames = static_cast<int>(seconds / frameTime);
    for (int i = 1; i <= frames; ++i) {
      world.Frame();
      if (previous == 0 && eyelid() > 0) starts.push_back(static_cast<float>(i) * frameTime);
      previous = eyelid();
    }
    return starts;
  }

  TestWorld world;
  FaceBlink* blink = nullptr;

 private:
  SkinnedMeshRenderer* head_ = nullptr;
};

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.01f) << "frame " << i + 1;
}

// Frames of 1/8 s, a fixed one-second delay: blinks begin on frames 8 and 16; closing takes two
// frames (0.25 s), opening four (0.5 s) along its own curve (half as deep).
TEST(FaceBlink, ClosesAndOpensAlongItsCurvesAfterEachDelay) {
  BlinkScene s(0.125f, {1, 1});
  ExpectWeights(s.Run(17), {0, 0, 0, 0, 0, 0, 0, 50, 100, 37.5f, 25, 12.5f, 0, 0, 0, 50, 100});
  EXPECT_FLOAT_EQ(s.blink->_blinkDelay, 1.0f);
  EXPECT_EQ(s.world.log().Count(engine::LogLevel::Error, ""), 0) << s.world.log().Dump();
}

TEST(FaceBlink, EachDelayIsANewDrawFromTheInterval) {
  constexpr float kFrame = 1.0f / 60.0f;
  engine::Random::InitState(7);
  BlinkScene s(kFrame, {0.5f, 1.5f});
  s.blink->_closeDuration = 0.1f;
  s.blink->_openDuration = 0.1f;
  const std::vector<float> starts = s.BlinkStarts(30, kFrame);
  ASSERT_GE(starts.size(), 15u);
  EXPECT_GE(starts[0], 0.5f - kFrame);
  EXPECT_LE(starts[0], 1.5f + kFrame);
  float shortest = 10, longest = 0;
  for (size_t i = 1; i < starts.size(); ++i) {
    const float gap = starts[i] - starts[i - 1];
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
  }
  EXPECT_GE(shortest, 0.5f - 1.5f * kFrame);
  EXPECT_LE(longest, 1.5f + 1.5f * kFrame);
  EXPECT_GT(longest - shortest, 0.3f);  // not one delay repeated
}

TEST(FaceBlink, AnIntervalThatEndsAtZeroOrBelowNeverBlinks) {
  const Vector2 intervals[] = {{0, 0}, {-1, -0.5f}, {-2, 0}};
  for (Vector2 interval : intervals) {
    SCOPED_TRACE(std::to_string(interval.x) + ".." + std::to_string(interval.y));
    BlinkScene s(0.125f, interval);
    const std::vector<float> weights = s.Run(80);  // 10 s
    EXPECT_EQ(std::count_if(weights.begin(), weights.end(), [](float w) { return w != 0; }), 0);
    EXPECT_LE(s.blink->_blinkDelay, 0.0f);
  }
}

TEST(FaceBlink, ABlinkDueDuringAShutExpressionIsSkippedNotPostponed) {
  BlinkScene s(0.125f, {1, 1});
  s.SetShape(kShutExpression, 40);
  ExpectWeights(s.Run(9), {0, 0, 0, 0, 0, 0, 0, 0, 0});  // due on frame 8: skipped
  s.SetShape(kShutExpression, 0);
  // Not as soon as the expression ends: one new delay after the skipped blink.
  ExpectWeights(s.Run(9), {0, 0, 0, 0, 0, 0, 50, 100, 37.5f});  // frames 10..18
}

// A delay shorter than the blink: the next blink starts over from open instead of two blinks
// fighting over the eyelid.
TEST(FaceBlink, ABlinkFallingDueMidBlinkStartsOver) {
  BlinkScene s(0.125f, {0.5f, 0.5f});
  ExpectWeights(s.Run(10), {0, 0, 0, 50, 100, 37.5f, 25, 50, 100, 37.5f});
}

TEST(FaceBlink, FindsItsHeadOnCreation) {
  BlinkScene s(0.125f, {1, 1});
  ASSERT_NE(s.blink->_renderer.get(), nullptr);
  EXPECT_EQ(s.blink->_renderer.get(), s.blink->GetComponent<SkinnedMeshRenderer>());
}

TEST(FaceComponents, ReflectTheirDesignerFields) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> types = {
      {"FaceBlink",
       {"_blendshapeIndex", "_delayInterval", "_closeDuration", "_openDuration", "_closeCurve", "_openCurve",
        "_ignoreIfBlendshapeActive", "_blinkTimer", "_blinkDelay", "_renderer"}},
      {"HeadLook", {"_rotationSpeed", "_mainCamera", "_defaultAngles"}},
      {"FaceCamera", {"_camera"}},
  };
  for (const auto& [type, fields] : types) {
    const engine::TypeInfo* info = engine::Reflection::FindType(type);
    ASSERT_NE(info, nullptr) << type;
    EXPECT_TRUE(info->IsComponent()) << type;
    for (const std::string& field : fields) EXPECT_NE(info->FindField(field), nullptr) << type << "." << field;
  }
}

}  // namespace
}  // namespace atelier::test
