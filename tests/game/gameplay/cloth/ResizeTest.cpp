// The resizing garment: size, correction and too-far shapes from the gauge, the body's too-far
// shapes and their caps, the forced end size and the camera placement.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"

namespace atelier::test {
namespace {

using engine::SkinnedMeshRenderer;
using engine::Vector3;

// Checks the blend-shape weights a resizing garment leaves on its own renderer, an additional
// renderer and a body mesh as the gauge fills. The weight checks build a garment in a fresh world,
// hand it a body through SetupBody or ForceEndBlend, and compare what they read back. UpdateSize
// takes the unfilled share of the gauge, not the fill. The remaining checks cover the camera's
// timed move to the marker and the reflected fields.
struct Weights {
  float size, extraSize, correction, tooFar2, tooFar3, body;
};

// Fills the fields by position, so this order must match the declaration of Weights. On the
// garment, index 0 is the size shape, 1 the correction, 2 and 3 the too-far shapes; the body's
// too-far shape is index 1.
Weights Read(const ResizeGarment& g, SkinnedMeshRenderer* body) {
  return {g.renderer->GetBlendShapeWeight(0), g.extra->GetBlendShapeWeight(0), g.renderer->GetBlendShapeWeight(1),
          g.renderer->GetBlendShapeWeight(2), g.renderer->GetBlendShapeWeight(3), body->GetBlendShapeWeight(1)};
}

SkinnedMeshRenderer* Body(engine::Transform* parent) {
  auto* body = engine::GameObject::Create("Body", parent)->AddComponent<SkinnedMeshRenderer>();
  body->SetSharedMesh(ToolQuad("Body", 2));
  return body;
}

TEST(ResizeGarment, GaugeFillDrivesTheShapes) {
  struct Case {
    const char* name;
    float fill;
    // Applied as a running minimum: with oversize 50, {60, 20} gives 50 and then 20, while {40,
    // 60} stays at 40 because a later, larger cap does not raise it again. Past the end of the
    // list the last minimum holds, so {30} gives 30 throughout.
    std::vector<float> caps;
    Weights expected;
    bool nearTarget;
  };
  // percent = 1 - fill; p = 200 × fill, oversize past 100.
  const Case cases[] = {
      {"empty gauge", 0.0f, {}, {100, 0, 0, 0, 0, 0}, false},
      {"quarter", 0.25f, {}, {50, 50, 25, 0, 0, 0}, false},
      {"half: full size, no oversize", 0.5f, {}, {0, 100, 50, 0, 0, 0}, true},
      {"three quarters: oversize 50", 0.75f, {}, {0, 100, 50, 50, 50, 50}, false},
      {"oversize capped by the first cap", 0.75f, {30}, {0, 100, 50, 30, 30, 30}, false},
      {"a larger first cap leaves it", 0.75f, {80}, {0, 100, 50, 50, 50, 50}, false},
      {"caps accumulate", 0.75f, {40, 60}, {0, 100, 50, 40, 40, 40}, false},
      {"a later, smaller cap narrows the rest", 0.75f, {60, 20}, {0, 100, 50, 50, 20, 20}, false},
      {"just inside the perfect band", 0.545f, {}, {0, 100, 50, 9, 9, 9}, true},
  };
  for (const Case& c : cases) {
    TestWorld w;
    ResizeGarment g = MakeResizeGarment(w.engine(), nullptr, "Skirt", Vector3(0, 1, -4), c.caps);
    SkinnedMeshRenderer* body = Body(nullptr);
    g.cloth->SetupBody(body);
    // A fill of 0.545 goes in as 0.455 and makes p = 109, an oversize of 9 that still returns
    // true.
    const bool near = g.cloth->UpdateSize(1.0f - c.fill);
    const Weights got = Read(g, body);
    EXPECT_NEAR(got.size, c.expected.size, 0.01f) << c.name;
    EXPECT_NEAR(got.extraSize, c.expected.extraSize, 0.01f) << c.name;
    EXPECT_NEAR(got.correction, c.expected.correction, 0.01f) << c.name;
    EXPECT_NEAR(got.tooFar2, c.expected.tooFar2, 0.01f) << c.name;
    EXPECT_NEAR(got.tooFar3, c.expected.tooFar3, 0.01f) << c.name;
    EXPECT_NEAR(got.body, c.expected.body, 0.01f) << c.name;
    EXPECT_NEAR(g.extra->GetBlendShapeWeight(2), c.expected.tooFar2, 0.01f) << c.name;
    EXPECT_EQ(near, c.nearTarget) << c.name;
  }
}

TEST(ResizeGarment, BodyIsKeptOnlyWithBodyShapes) {
  TestWorld w;
  ResizeGarment with = MakeResizeGarment(w.engine(), nullptr, "Skirt", Vector3(0, 1, -4));
  ResizeGarment without = MakeResizeGarment(w.engine(), nullptr, "Scarf", Vector3(0, 1, -4));
  // Has to come before SetupBody, which decides on the spot whether the body is kept.
  without.cloth->_blendshapeBodyTooFarIndexes.clear();
  SkinnedMeshRenderer* body = Body(nullptr);
  with.cloth->SetupBody(body);
  without.cloth->SetupBody(body);
  EXPECT_EQ(with.cloth->body(), body);
  EXPECT_EQ(without.cloth->body(), nullptr);
  // Without a body the oversize stays on the garment.
  without.cloth->UpdateSize(0.25f);
  EXPECT_FLOAT_EQ(without.renderer->GetBlendShapeWeight(2), 50);
  // The other garment did keep this body but is never updated, so the 0 shows that the updated one
  // left it alone.
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 0);
}

TEST(ResizeGarment, ForceEndBlendPutsTheTargetSize) {
  TestWorld w;
  ResizeGarment g = MakeResizeGarment(w.engine(), nullptr, "Skirt", Vector3(0, 1, -4));
  SkinnedMeshRenderer* body = Body(nullptr);
  g.cloth->_target = 80;
  // Splits the target at 100: 80 goes whole into the size shape, while 130 gives 100 there and the
  // remaining 30 to the too-far shapes of garment and body. The body is an argument here, so no
  // SetupBody call is needed.
  g.cloth->ForceEndBlend(body);
  EXPECT_FLOAT_EQ(g.renderer->GetBlendShapeWeight(0), 80);
  EXPECT_FLOAT_EQ(g.renderer->GetBlendShapeWeight(2), 0);
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 0);
  g.cloth->_target = 130;
  g.cloth->ForceEndBlend(body);
  EXPECT_FLOAT_EQ(g.renderer->GetBlendShapeWeight(0), 100);
  EXPECT_FLOAT_EQ(g.renderer->GetBlendShapeWeight(2), 30);
  EXPECT_FLOAT_EQ(g.renderer->GetBlendShapeWeight(3), 30);
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 30);
}

TEST(ResizeGarment, CameraMovesOntoTheMarkerInOneSecond) {
  TestWorld w;
  ResizeGarment g = MakeResizeGarment(w.engine(), nullptr, "Skirt", Vector3(0.5f, 1, -4));
  g.marker->transform()->SetEulerAngles(Vector3(15, 0, 0));
  engine::GameObject* camera = w.Object("Camera");
  camera->transform()->SetPosition(Vector3(0, 3, -10));
  g.cloth->SetupCamera(camera);
  w.Seconds(0.5f);
  EXPECT_GT(Vector3::Distance(camera->transform()->position(), Vector3(0.5f, 1, -4)), 0.01f);
  // Makes 1.05 s in all; the extra 0.05 s lets the one-second move finish whatever frame it ends
  // on.
  w.Seconds(0.55f);
  EXPECT_LT(Vector3::Distance(camera->transform()->position(), Vector3(0.5f, 1, -4)), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(camera->transform()->rotation(), engine::Quaternion::Euler(15, 0, 0)), 0.01f);
  g.cloth->SetupCamera(nullptr);  // no camera: nothing to move
}

TEST(ResizeGarment, DesignerFieldsAreReflected) {
  const engine::TypeInfo* info = engine::Reflection::FindType("CharacterClothResize");
  ASSERT_NE(info, nullptr);
  // The names are looked up as strings, so a renamed member would still compile and fail only
  // here.
  for (const char* f : {"_renderer", "_additionalRenderers", "_blendshapeIndexes", "_blendshapeCorrectionIndexes",
                        "_blendshapeCorrectionCurves", "_blendshapeTooFarIndexes", "_blendshapeBodyTooFarIndexes",
                        "_blendshapeBodyTooFarValues", "_gaugeSprite", "_target"})
    EXPECT_NE(info->FindField(f), nullptr) << f;
  EXPECT_FLOAT_EQ(CharacterClothResize().target(), 100);
}

}  // namespace
}  // namespace atelier::test
