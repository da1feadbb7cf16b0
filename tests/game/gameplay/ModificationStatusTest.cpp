// The rating label: each rating's text and animation trigger, its place one unit in front of the
// camera towards the point at depth 0, and the perfect emitters played again from the start.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"

namespace atelier::test {
namespace {

using engine::Vector3;

// Shows a rating on a label built from temporary content, then reads back its text, animator
// triggers, position or emitters. The members initialise in declaration order, which the scene
// relies on: the content folder takes the world, and the label takes both. Most checks come
// straight after the show call with no frame in between, so they see what the call itself did.
struct Label {
  TestWorld world;
  scenetest::ContentFolder content{world};
  engine::Camera* camera = MakeMainCamera(Vector3(0, 1, -10));
  StatusLabel l = MakeStatusLabel(content, world.engine());
};

TEST(ModificationStatusTest, EachRatingWritesItsTextAndTrigger) {
  struct Case {
    const char* text;
    std::function<void(ModificationStatus&, Vector3)> show;
    const char* trigger;
  };
  const Case cases[] = {
      {"Perfect", [](ModificationStatus& m, Vector3 p) { m.ShowPerfect(p); }, "perfect"},
      {"Good", [](ModificationStatus& m, Vector3 p) { m.ShowGood(p); }, "good"},
      {"Almost", [](ModificationStatus& m, Vector3 p) { m.ShowAlmost(p); }, "good"},
      {"Too Far", [](ModificationStatus& m, Vector3 p) { m.ShowTooFar(p); }, "tooFar"},
      {"Wrong Color", [](ModificationStatus& m, Vector3 p) { m.ShowWrongColor(p); }, "tooFar"},
  };
  for (const Case& c : cases) {
    // A new scene for each rating: the label has to start inactive, and a trigger or log line left
    // by the previous case would spoil the checks.
    Label s;
    ASSERT_FALSE(s.l.status->gameObject()->activeSelf());
    c.show(*s.l.status, Vector3(1, 2, 3));
    EXPECT_TRUE(s.l.status->gameObject()->activeInHierarchy()) << c.text;
    EXPECT_EQ(s.l.text->text(), c.text);
    EXPECT_EQ(s.l.status->text(), c.text);
    // Checking all three triggers also catches a rating that sets a second one besides its own.
    for (const char* trigger : {"perfect", "good", "tooFar"})
      EXPECT_EQ(s.l.animator->GetBool(trigger), std::string(trigger) == c.trigger) << c.text << " " << trigger;
    EXPECT_TRUE(s.world.log().lines().empty()) << s.world.log().Dump();
  }
}

TEST(ModificationStatusTest, LabelSitsOneUnitFromTheCameraTowardsThePointAtDepthZero) {
  struct Case {
    const char* name;
    Vector3 point;
  };
  const Case cases[] = {
      {"in front", {1, 2, 3}},
      {"depth is not used", {1, 2, -40}},
      {"behind the camera", {0, 1, -20}},
      {"beside the camera", {-4, 1, -10}},
  };
  for (const Case& c : cases) {
    Label s;
    // The camera is turned so that a label left unrotated fails the forward check below.
    s.camera->transform()->SetEulerAngles(Vector3(5, 10, 0));
    s.l.status->ShowGood(c.point);
    const Vector3 eye(0, 1, -10);
    // For the point (-4, 1, -10) depth becomes 0, so the offset from the eye is (-4, 0, 10), about
    // 10.77 long; one unit along it and 0.04 down gives about (-0.371, 0.96, -9.072).
    const Vector3 expected = eye + (Vector3(c.point.x, c.point.y, 0) - eye).normalized() - Vector3(0, 0.04f, 0);
    const Vector3 at = s.l.status->transform()->position();
    EXPECT_LT(Vector3::Distance(at, expected), 1e-4f) << c.name;
    // The distance is exactly one only before the 0.04 drop, so the drop is added back first.
    EXPECT_NEAR(Vector3::Distance(at + Vector3(0, 0.04f, 0), eye), 1.0f, 1e-4f) << c.name;
    EXPECT_LT(Vector3::Distance(s.l.status->transform()->forward(), s.camera->transform()->forward()), 1e-4f) << c.name;
  }
  EXPECT_EQ(ModificationStatus::LabelPosition(Vector3(0, 0, -1), Vector3(0, 0, 7)), Vector3(0, -0.04f, 0));
}

TEST(ModificationStatusTest, PerfectRestartsItsEmitters) {
  Label s;
  // Activates the label through a rating other than perfect, leaving the restart to the later
  // call.
  s.l.status->ShowGood({});
  for (engine::ParticleSystem* fx : s.l.emitters) {
    fx->Play();
    fx->Emit(5);
  }
  s.world.Seconds(0.5f);
  // Guards the test: the zero time expected below proves a restart only if the emitters had really
  // advanced.
  for (engine::ParticleSystem* fx : s.l.emitters) ASSERT_GT(fx->time(), 0.4f);
  s.l.status->ShowPerfect({});
  for (engine::ParticleSystem* fx : s.l.emitters) {
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->time(), 0.0f);
    EXPECT_EQ(fx->particleCount(), 0);
  }
  // Not playing before: played from the start as well.
  Label idle;
  idle.l.status->ShowPerfect({});
  for (engine::ParticleSystem* fx : idle.l.emitters) EXPECT_TRUE(fx->isPlaying());
}

TEST(ModificationStatusTest, WithoutACameraTheLabelStillShows) {
  Label s;
  s.camera->gameObject()->SetActive(false);
  s.l.status->ShowTooFar(Vector3(1, 1, 1));
  EXPECT_TRUE(s.l.status->gameObject()->activeSelf());
  EXPECT_EQ(s.l.text->text(), "Too Far");
}

}  // namespace
}  // namespace atelier::test
