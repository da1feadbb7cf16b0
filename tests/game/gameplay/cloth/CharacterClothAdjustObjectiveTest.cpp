// Dragging one objective: the slow start of the drag, the snap on the target, the good and bad
// windows of a release, pulls beyond the ends and the spring-back, the shapes applied for a
// progress and the start and end points found by baking.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "tests/game/gameplay/cloth/ClothAdjustFixture.h"
#include "tests/support/Near.h"

namespace atelier::test {
namespace {

using engine::Vector3;
using O = CharacterClothAdjustObjective;

Vector3 Ring(const O* o) { return o->anchor()->transform()->position(); }

class AdjustDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    ASSERT_NE(s.a->anchor(), nullptr);
    ASSERT_TRUE(s.cloth->StartModification(s.a, ClothAdjustScene::OnLineA(0), false));
  }
  // Moves the finger so that the anchor travels `travel` along A's line from where the drag began.
  void DragBy(float travel) { s.cloth->DoModification(ClothAdjustScene::OnLineA(ClothAdjustScene::FingerForTravel(travel))); }

  ClothAdjustScene s;
};

TEST_F(AdjustDrag, TheFirstStretchOfFingerTravelMovesTheAnchorAThirdAsFar) {
  EXPECT_TRUE(Near(s.a->startPoint(), {0, 1, 0}));
  EXPECT_TRUE(Near(s.a->endPoint(), {1, 1, 0}));
  s.cloth->DoModification(ClothAdjustScene::OnLineA(0.06f));
  EXPECT_TRUE(Near(Ring(s.a), {0.02f, 1, 0}));
  s.cloth->DoModification(ClothAdjustScene::OnLineA(0.15f));
  EXPECT_TRUE(Near(Ring(s.a), {0.05f, 1, 0}));
  EXPECT_NEAR(s.a->currentBlend(), 5.0f, 1e-3f);
  // From there on, one to one.
  s.cloth->DoModification(ClothAdjustScene::OnLineA(0.45f));
  EXPECT_TRUE(Near(Ring(s.a), {0.35f, 1, 0}));
  // The depth of the finger does not matter, nor its distance from the line.
  s.cloth->DoModification({0.45f, 1.7f, -3.0f});
  EXPECT_TRUE(Near(Ring(s.a), {0.35f, 1, 0}));
  // Pulling backwards lowers the progress.
  s.cloth->DoModification(ClothAdjustScene::OnLineA(-0.06f));
  EXPECT_NEAR(s.a->currentBlendUnclamped(), -2.0f, 1e-3f);
}

TEST_F(AdjustDrag, SnapsWithinTwoCentimetresAndStaysSnappedWithinTen) {
  struct Step {
    float travel;
    bool perfect;
  };
  const Step steps[] = {
      {0.95f, false},   // 5 cm short: not yet
      {0.985f, true},   // 1.5 cm: snaps
      {1.05f, true},    // stays snapped
      {1.09f, true},
      {1.12f, false},   // 12 cm past: lets go
      {1.05f, false},   // coming back within 10 cm is not enough
      {1.01f, true},    // within 2 cm again
  };
  for (const Step& step : steps) {
    DragBy(step.travel);
    SCOPED_TRACE(step.travel);
    EXPECT_EQ(s.a->isPerfect(), step.perfect);
    if (step.perfect) {
      EXPECT_TRUE(Near(Ring(s.a), s.a->endPoint()));
      EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeA), 0.0f);
      EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeATooFar), 0.0f);
      EXPECT_EQ(s.a->anchor()->color(), engine::Color(0.196f, 0.655f, 0.322f, 1));
      EXPECT_EQ(s.a->anchorTarget()->color(), engine::Color(0.263f, 0.875f, 0.424f, 1));
    } else {
      EXPECT_TRUE(Near(Ring(s.a), s.a->AnchorPositionFor(step.travel * 100.0f)));
      EXPECT_EQ(s.a->anchor()->color(), s.a->_defaultAnchorColor);
      EXPECT_EQ(s.a->anchorTarget()->color(), s.a->_defaultAnchorColor);
    }
  }
}

TEST_F(AdjustDrag, APerfectReleaseCompletesTheObjective) {
  AdjustRecorder rec(s.cloth);
  engine::Animator* pop = s.a->anchorAnimator();
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->enabled());
  DragBy(1.0f);
  ASSERT_FALSE(rec.updated.empty());
  EXPECT_TRUE(Near(rec.updated.back(), s.a->endPoint()));
  s.cloth->EndModification();
  EXPECT_FALSE(s.a->active());
  EXPECT_TRUE(s.a->isDone());
  ASSERT_EQ(rec.anyDone.size(), 1u);
  EXPECT_EQ(rec.anyDone[0].renderer, s.garment);
  EXPECT_EQ(rec.anyDone[0].vertex, 1);
  EXPECT_TRUE(rec.anyDone[0].putNeedle);
  ASSERT_EQ(rec.objectiveDone.size(), 1u);
  EXPECT_TRUE(Near(rec.objectiveDone[0], s.a->endPoint()));
  EXPECT_TRUE(rec.wrong.empty());
  EXPECT_TRUE(pop->enabled());
  s.world.Frame();
  EXPECT_EQ(pop->GetCurrentAnimatorStateInfo(0).name, "Pop");
  // A done objective no longer moves.
  EXPECT_FALSE(s.cloth->StartModification(s.a, ClothAdjustScene::OnLineA(1), false));
}

// Releases around the target: 40 to 160 is good; beyond is bad; short of 40 is bad only after the
// anchor had once reached the target, else nothing at all.
TEST(AdjustRelease, GoodAndBadWindows) {
  struct Case {
    float progress;
    bool reachTargetFirst;
    int expectedScore;  // -1: no result
  };
  const Case cases[] = {
      {40.0f, false, 1}, {100.0f - 30.0f, false, 1}, {160.0f, false, 1}, {160.01f, false, 0},
      {199.0f, false, 0}, {39.0f, false, -1},        {39.0f, true, 0},   {40.0f, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "progress " << c.progress << (c.reachTargetFirst ? " after the target" : ""));
    ClothAdjustScene s;
    s.Start();
    AdjustRecorder rec(s.cloth);
    ASSERT_TRUE(s.cloth->StartModification(s.a, ClothAdjustScene::OnLineA(0), false));
    if (c.reachTargetFirst) {
      s.DragAToExactly(100.0f);
      EXPECT_TRUE(s.a->perfectPassed());
    }
    s.DragAToExactly(c.progress);
    // The window's own edges are met exactly; elsewhere a float step either way does not matter.
    if (c.progress == 40.0f || c.progress == 160.0f) {
      ASSERT_EQ(s.a->currentBlend(), c.progress);
    }
    ASSERT_NEAR(s.a->currentBlend(), c.progress, 1e-3f);
    EXPECT_FALSE(s.a->isPerfect());
    s.cloth->EndModification();
    if (c.expectedScore < 0) {
      EXPECT_TRUE(rec.wrong.empty());
    } else {
      ASSERT_EQ(rec.wrong.size(), 1u);
      EXPECT_EQ(rec.wrong[0].score, c.expectedScore);
      EXPECT_TRUE(Near(rec.wrong[0].position, s.a->endPoint()));
    }
    EXPECT_TRUE(rec.objectiveDone.empty());
    // Not done: the objective may be grabbed again, its target is hidden until then.
    EXPECT_TRUE(s.a->active());
    EXPECT_FALSE(s.a->anchorTarget()->gameObject()->activeSelf());
    EXPECT_EQ(s.a->anchor()->color(), s.a->_defaultAnchorColor);
  }
}

TEST_F(AdjustDrag, BeyondTheEndsTheRingMovesAtHalfSpeedWithinACap) {
  // w = 0.04 / L beyond each end, L = 1.
  struct Case {
    float finger;
    Vector3 ring;
  };
  const Case cases[] = {
      {-0.06f, {-0.01f, 1, 0}},  // progress -2, shown -1
      {-0.5f, {-0.04f, 1, 0}},   // progress -40: capped at S - dir × w
      {2.14f, {2.02f, 1, 0}},    // progress 204, shown 202
      {2.7f, {2.04f, 1, 0}},     // progress 260: capped at X + dir × w
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finger);
    s.cloth->DoModification(ClothAdjustScene::OnLineA(c.finger));
    EXPECT_TRUE(Near(Ring(s.a), c.ring));
    EXPECT_GE(s.a->currentBlend(), 0.0f);
    EXPECT_LE(s.a->currentBlend(), 200.0f);
  }
}

TEST_F(AdjustDrag, AfterAPullBeyondTheStartTheRingSpringsBackAtFivePerSecond) {
  s.cloth->DoModification(ClothAdjustScene::OnLineA(-0.5f));
  s.cloth->EndModification();
  EXPECT_TRUE(Near(Ring(s.a), {-0.04f, 1, 0}));
  s.world.Frame();
  EXPECT_TRUE(Near(Ring(s.a), {-0.04f * (1.0f - 5.0f / 60.0f), 1, 0}, 1e-5f));
  s.world.Frames(59);
  EXPECT_TRUE(Near(Ring(s.a), {-0.04f * std::pow(1.0f - 5.0f / 60.0f, 60.0f), 1, 0}, 1e-5f));
}

TEST_F(AdjustDrag, BeyondTheExtendedEndTheRingSpringsBackTowardsIt) {
  s.cloth->DoModification(ClothAdjustScene::OnLineA(2.7f));
  s.cloth->EndModification();
  s.world.Frame();
  EXPECT_TRUE(Near(Ring(s.a), {2.0f + 0.04f * (1.0f - 5.0f / 60.0f), 1, 0}, 1e-5f));
}

TEST_F(AdjustDrag, WhileDraggingOneObjectiveTheOthersFollowTheGarment) {
  s.garmentObject->transform()->SetPosition({0, 0.5f, 0});
  DragBy(0.3f);
  EXPECT_TRUE(Near(s.b->startPoint(), {0, 2.5f, 0}));
  EXPECT_TRUE(Near(s.b->endPoint(), {1, 2.5f, 0}));
  EXPECT_TRUE(Near(Ring(s.b), {0, 2.5f, 0}));
  EXPECT_TRUE(Near(s.b->anchorTarget()->transform()->position(), {1, 2.5f, 0}));
}

// Shapes for a progress v: main m (100 below 0, 0 above 100, else 100 - v), reverse 100 - m,
// additional m, correction curve((100 - m) / 100) × 100, too-far clamp(v - 100, 0, 100), body v,
// body too-far v - 100 above 100.
TEST(AdjustShapes, AppliedForAProgress) {
  struct Case {
    float v, main, tooFar, bodyTooFar;
  };
  const Case cases[] = {
      {-10, 100, 0, 0}, {0, 100, 0, 0}, {25, 75, 0, 0}, {100, 0, 0, 0}, {150, 0, 50, 50}, {250, 0, 100, 150},
  };
  ClothAdjustScene s;
  s.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    s.a->UpdateBlends(c.v);
    for (engine::SkinnedMeshRenderer* r : {s.garment, s.lining}) {
      EXPECT_NEAR(r->GetBlendShapeWeight(kShapeA), c.main, 1e-3f);
      EXPECT_NEAR(r->GetBlendShapeWeight(kShapeAReverse), 100 - c.main, 1e-3f);
      EXPECT_NEAR(r->GetBlendShapeWeight(kShapeAAdditional), c.main, 1e-3f);
      EXPECT_NEAR(r->GetBlendShapeWeight(kShapeACorrection), 100 - c.main, 1e-2f);  // linear curve
      EXPECT_NEAR(r->GetBlendShapeWeight(kShapeATooFar), c.tooFar, 1e-3f);
      EXPECT_NEAR(r->GetBlendShapeWeight(kShapeATooFarAdditional), c.tooFar, 1e-3f);
    }
    EXPECT_NEAR(s.body->GetBlendShapeWeight(kBodyFollow), c.v, 1e-3f);
    EXPECT_NEAR(s.body->GetBlendShapeWeight(kBodyTooFar), c.bodyTooFar, 1e-3f);
    // The other objective's shapes are left alone.
    EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeB), 100.0f);
  }
}

TEST(AdjustShapes, TheBodyGoesOnlyToObjectivesThatUseIt) {
  ClothAdjustScene s;
  s.Start();
  EXPECT_EQ(s.a->bodyRenderer(), s.body);
  EXPECT_EQ(s.b->bodyRenderer(), nullptr);
}

// Finding S and E reads the garment's vertex under two sets of weights; the weights it had are
// put back (too-far ones only when the too-far shape was in use).
TEST(AdjustWorldPosition, FoundWithTheWeightsRestored) {
  struct Case {
    float main, tooFar, tooFarAdditional;
    float expectedTooFar, expectedTooFarAdditional;
  };
  const Case cases[] = {
      {30, 20, 40, 20, 20},
      {30, 0, 40, 0, 0},
      {100, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "main " << c.main << " too-far " << c.tooFar);
    ClothAdjustScene s;
    s.garment->SetBlendShapeWeight(kShapeA, c.main);
    s.garment->SetBlendShapeWeight(kShapeAAdditional, 7);
    s.garment->SetBlendShapeWeight(kShapeATooFar, c.tooFar);
    s.garment->SetBlendShapeWeight(kShapeATooFarAdditional, c.tooFarAdditional);
    s.garmentObject->transform()->SetPosition({2, 0, 1});
    s.a->SetupWorldPosition();
    EXPECT_TRUE(Near(s.a->startPoint(), {2, 1, 1}));
    EXPECT_TRUE(Near(s.a->endPoint(), {3, 1, 1}));
    EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeA), c.main);
    EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeAAdditional), c.main);
    EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeATooFar), c.expectedTooFar);
    EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeATooFarAdditional), c.expectedTooFarAdditional);
  }
}

TEST(AdjustWorldPosition, AVertexOutsideTheMeshIsReported) {
  ClothAdjustScene s;
  s.b->_verticeIndex = 9;
  s.b->SetupWorldPosition();
  EXPECT_TRUE(s.world.log().Has(engine::LogLevel::Error, "vertex 9 is outside the mesh of 'Shirt'"));
  EXPECT_TRUE(Near(s.b->startPoint(), {0, 0, 0}));
}

// A shape that does not move the vertex gives a line of no length: the anchor cannot move and the
// progress stays a number.
TEST(AdjustDegenerateLine, TheAnchorStaysWhereItWas) {
  ClothAdjustScene s;
  s.b->_blendshapeIndex = kShapeAAdditional;  // moves vertex 3, not vertex 2
  s.Start();
  EXPECT_TRUE(Near(s.b->startPoint(), s.b->endPoint()));
  AdjustRecorder rec(s.cloth);
  ASSERT_TRUE(s.cloth->StartModification(s.b, {0, 2, 0}, false));
  s.cloth->DoModification({0.7f, 2.3f, 0});
  EXPECT_TRUE(Near(Ring(s.b), s.b->startPoint()));
  EXPECT_FALSE(std::isnan(s.b->currentBlend()));
  EXPECT_FALSE(std::isnan(s.b->currentBlendUnclamped()));
  EXPECT_TRUE(rec.updated.empty());
  s.cloth->EndModification();
  s.world.Frame();
  EXPECT_TRUE(Near(Ring(s.b), s.b->startPoint()));
  EXPECT_TRUE(rec.wrong.empty());
}

TEST(AdjustStart, TheProgressStartsFromTheMainShape) {
  struct Case {
    float weight;
    bool reversed;
    float progress;
  };
  const Case cases[] = {{100, false, 0}, {30, false, 70}, {30, true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weight << (c.reversed ? " reversed" : ""));
    ClothAdjustScene s;
    s.a->_startReversed = c.reversed;
    s.garment->SetBlendShapeWeight(kShapeA, c.weight);
    s.a->Start();
    EXPECT_FLOAT_EQ(s.a->currentBlend(), c.progress);
  }
}

}  // namespace
}  // namespace atelier::test
