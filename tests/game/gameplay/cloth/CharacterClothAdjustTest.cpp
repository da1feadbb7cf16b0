// A garment with two objectives: starting it (anchors copied from the template, camera framing),
// grabbing objectives, the results it reports and the class-wide notifications for the hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/camera/CameraBrain.h"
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

// Dereferences the anchor, so call it only after Start has given the objective its copy of the
// template ring.
float RingAlpha(const O* o) { return o->anchor()->color().a; }
// activeSelf reads the hint's own switch, so the answer stays the same even if the ring above it
// is inactive.
bool HintShown(const O* o) { return o->anchorHint()->gameObject()->activeSelf(); }

// Drags an objective from its start onto its target and lets go.
void PerfectDrag(ClothAdjustScene& s, O* o, float lineY) {
  // The grab is at x = 0 because FingerForTravel inverts a drag begun there; lineY is 1 for
  // objective A and 2 for B. A failing ASSERT leaves only this helper, and the calling test
  // carries on.
  ASSERT_TRUE(s.cloth->StartModification(o, {0, lineY, 0}, false));
  // A full travel of 1 needs the finger at 1 + 0.1 = 1.1, which makes up for the slow start of the
  // drag.
  s.cloth->DoModification({ClothAdjustScene::FingerForTravel(1.0f), lineY, 0});
  ASSERT_TRUE(o->isPerfect());
  s.cloth->EndModification();
}

TEST(AdjustGarment, StartingCopiesTheAnchorTemplateUnderEachObjective) {
  ClothAdjustScene s;
  // The recorder has to subscribe before Start, because the started notifications are raised while
  // Start runs.
  AdjustRecorder rec(s.cloth);
  s.Start();
  EXPECT_TRUE(s.cloth->active());
  EXPECT_EQ(s.cloth->clothAmount(), 2);
  for (O* o : {s.a, s.b}) {
    SCOPED_TRACE(o->gameObject()->name());
    EXPECT_TRUE(o->active());
    ASSERT_NE(o->anchor(), nullptr);
    ASSERT_NE(o->anchorTarget(), nullptr);
    EXPECT_TRUE(o->anchor()->transform()->IsChildOf(o->transform()));
    // The copied ring has its collider switched off, while the template's own collider must stay
    // on, as checked further down.
    EXPECT_FALSE(o->anchor()->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(o->anchor()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Near(o->anchor()->transform()->position(), o->startPoint()));
    EXPECT_TRUE(Near(o->anchor()->transform()->up(), {1, 0, 0}));  // along the line, roll only
    EXPECT_TRUE(Near(o->anchorHint()->up(), {0, 1, 0}));
    EXPECT_EQ(o->anchor()->color(), o->_defaultAnchorColor);
    // The target ring is already placed at the end point but stays hidden until its objective is
    // grabbed.
    EXPECT_FALSE(o->anchorTarget()->gameObject()->activeSelf());
    EXPECT_TRUE(Near(o->anchorTarget()->transform()->position(), o->endPoint()));
    ASSERT_NE(o->anchorAnimator(), nullptr);
    EXPECT_FALSE(o->anchorAnimator()->enabled());
  }
  // Only the first objective points the way.
  EXPECT_TRUE(HintShown(s.a));
  EXPECT_FALSE(HintShown(s.b));
  // The template itself is left as it was.
  EXPECT_TRUE(s.anchorTemplate->transform()->Find("AnchorRing")->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
  // One notification per objective, in sibling order, each carrying the start point: A at y = 1,
  // then B at y = 2.
  ASSERT_EQ(rec.started.size(), 2u);
  EXPECT_TRUE(Near(rec.started[0], {0, 1, 0}));
  EXPECT_TRUE(Near(rec.started[1], {0, 2, 0}));
}

TEST(AdjustGarment, OnlyTheFirstObjectiveMayBeGrabbedWhenAskedSo) {
  ClothAdjustScene s;
  s.Start();
  EXPECT_FALSE(s.cloth->StartModification(nullptr, {0, 1, 0}, false));
  // With true as the last argument B is refused because A comes first; the same grab with false
  // succeeds below.
  EXPECT_FALSE(s.cloth->StartModification(s.b, {0, 2, 0}, true));
  EXPECT_FALSE(s.b->modificationActive());
  EXPECT_FLOAT_EQ(RingAlpha(s.a), 1.0f);  // refused before any anchor changed

  ASSERT_TRUE(s.cloth->StartModification(s.b, {0, 2, 0}, false));
  EXPECT_EQ(s.cloth->currentObjectiveIndex(), 1);
  EXPECT_TRUE(s.b->modificationActive());
  EXPECT_TRUE(s.b->anchorTarget()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(RingAlpha(s.b), 1.0f);
  // Grabbing one objective dims the rings of the others, so the grabbed one stands out at full
  // alpha.
  EXPECT_FLOAT_EQ(RingAlpha(s.a), O::kUnselectedAnchorOpacity);
  EXPECT_FALSE(HintShown(s.a));
  // Released without any movement, so neither objective is completed and A can still be grabbed
  // afterwards.
  s.cloth->EndModification();
  EXPECT_FLOAT_EQ(RingAlpha(s.a), 1.0f);

  EXPECT_TRUE(s.cloth->StartModification(s.a, {0, 1, 0}, true));
  EXPECT_EQ(s.cloth->currentObjectiveIndex(), 0);
}

TEST(AdjustGarment, AllObjectivesDoneOneAndAHalfSecondsAfterTheLastPerfectRelease) {
  ClothAdjustScene s;
  s.Start();
  // Created after Start, so this recorder sees only what the drags cause.
  AdjustRecorder rec(s.cloth);
  PerfectDrag(s, s.a, 1.0f);
  ASSERT_EQ(rec.objectiveDone.size(), 1u);
  EXPECT_TRUE(s.cloth->active());
  // Two seconds is longer than the delay, which shows that no countdown begins while B is still
  // open.
  s.world.Seconds(2.0f);
  EXPECT_EQ(rec.objectivesDone, 0);

  PerfectDrag(s, s.b, 2.0f);
  ASSERT_EQ(rec.objectiveDone.size(), 2u);
  EXPECT_TRUE(Near(rec.objectiveDone[1], s.b->endPoint()));
  // The garment turns inactive at the last perfect release, well before the all-done event is
  // raised.
  EXPECT_FALSE(s.cloth->active());
  s.world.Seconds(1.4f);
  EXPECT_EQ(rec.objectivesDone, 0);
  // The clock now stands at 1.4 + 0.2 = 1.6 s, just past the 1.5 s delay; the two steps bracket it
  // from both sides.
  s.world.Seconds(0.2f);
  EXPECT_EQ(rec.objectivesDone, 1);

  // A garment that is done ignores results.
  s.cloth->HandleBad({0, 0, 0});
  s.cloth->HandlePerfect({0, 0, 0});
  // Long enough for a second all-done event to show up if HandlePerfect had started another
  // countdown.
  s.world.Seconds(2.0f);
  EXPECT_TRUE(rec.wrong.empty());
  EXPECT_EQ(rec.objectiveDone.size(), 2u);
  EXPECT_EQ(rec.objectivesDone, 1);
}

TEST(AdjustGarment, ClassWideNotificationsCarryTheDraggedVertex) {
  ClothAdjustScene s;
  s.Start();
  AdjustRecorder rec(s.cloth);
  ASSERT_TRUE(s.cloth->StartModification(s.b, {0, 2, 0}, false));
  // A travel of 0.3 puts the finger at 0.4, and the vertex moves from x = 0 to x = 0.3 on B's
  // line.
  s.cloth->DoModification({ClothAdjustScene::FingerForTravel(0.3f), 2, 0});
  ASSERT_EQ(rec.updated.size(), 1u);
  EXPECT_TRUE(Near(rec.updated[0], {0.3f, 2, 0}));
  s.cloth->DoModification({ClothAdjustScene::FingerForTravel(1.0f), 2, 0});
  ASSERT_EQ(rec.updated.size(), 2u);
  EXPECT_TRUE(Near(rec.updated[1], s.b->endPoint()));
  s.cloth->EndModification();
  ASSERT_EQ(rec.anyDone.size(), 1u);
  EXPECT_EQ(rec.anyDone[0].renderer, s.garment);
  // This is B's _verticeIndex, which tells the listener which vertex of the renderer was being
  // dragged.
  EXPECT_EQ(rec.anyDone[0].vertex, 2);
  EXPECT_TRUE(rec.anyDone[0].putNeedle);
  // A bad release (pulled through) raises the garment's wrong result with score 0.
  ASSERT_TRUE(s.cloth->StartModification(s.a, {0, 1, 0}, false));
  // The finger goes to 1.9 for a travel of 1.8, far beyond the target at 1.
  s.cloth->DoModification({ClothAdjustScene::FingerForTravel(1.8f), 1, 0});
  s.cloth->EndModification();
  ASSERT_EQ(rec.wrong.size(), 1u);
  EXPECT_EQ(rec.wrong[0].score, 0);
  // The wrong result is reported at A's end point, not at the spot where the finger let go.
  EXPECT_TRUE(Near(rec.wrong[0].position, s.a->endPoint()));
}

TEST(AdjustGarment, ForcedCompletionEndsEveryObjective) {
  ClothAdjustScene s;
  s.Start();
  AdjustRecorder rec(s.cloth);
  s.cloth->ForceModification();
  for (O* o : {s.a, s.b}) {
    EXPECT_TRUE(o->isDone());
    EXPECT_FALSE(o->anchor()->gameObject()->activeSelf());
  }
  // A's additional shape and the body's follow shape must also reach 100, so forcing completes the
  // side shapes and not just the main one.
  EXPECT_FLOAT_EQ(s.garment->GetBlendShapeWeight(kShapeAAdditional), 100.0f);
  EXPECT_FLOAT_EQ(s.body->GetBlendShapeWeight(kBodyFollow), 100.0f);
  // Forcing raises a single result for both objectives, at the fixed position (0, 0, -3) instead
  // of at an end point.
  ASSERT_EQ(rec.objectiveDone.size(), 1u);
  EXPECT_TRUE(Near(rec.objectiveDone[0], {0, 0, -3}));
  // A forced finish goes through the same 1.5 s delay, so 1.6 s is enough to see the event once.
  s.world.Seconds(1.6f);
  EXPECT_EQ(rec.objectivesDone, 1);
}

TEST(AdjustGarment, ForcedWrongHidesTheRingsOfObjectivesNotDone) {
  ClothAdjustScene s;
  s.Start();
  PerfectDrag(s, s.a, 1.0f);
  s.cloth->ForceWrongModification();
  // A was finished before the forced failure, so its ring is left alone; only B's is hidden.
  EXPECT_TRUE(s.a->anchor()->gameObject()->activeSelf());
  EXPECT_FALSE(s.b->anchor()->gameObject()->activeSelf());
}

TEST(AdjustGarment, HintsAndDrawingOrderOfTheFirstLevel) {
  ClothAdjustScene s;
  s.Start();
  ASSERT_TRUE(s.cloth->StartModification(s.a, {0, 1, 0}, true));
  // A finger at 0.45 gives a travel of 0.35, about a third of the way to the target.
  s.cloth->DoModification({0.45f, 1, 0});
  s.cloth->EndModification();  // no result: short of the target, never reached
  // The hint stays hidden after an unfinished drag until ShowObjectiveAnchor brings it back.
  EXPECT_FALSE(HintShown(s.a));
  s.cloth->ShowObjectiveAnchor();
  EXPECT_TRUE(HintShown(s.a));
  EXPECT_FALSE(HintShown(s.b));
  EXPECT_TRUE(Near(s.a->anchor()->transform()->up(), {1, 0, 0}));
  EXPECT_TRUE(Near(s.a->anchorHint()->up(), {0, 1, 0}));

  s.a->PutAnchorOnTop();
  EXPECT_EQ(s.a->anchor()->sortingOrder(), 12);
  EXPECT_EQ(s.a->anchorTarget()->sortingOrder(), 11);
  // The hint is drawn above the ring (14 over 12), and the ring above its target (12 over 11).
  EXPECT_EQ(s.a->anchorHint()->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 14);
}

TEST(AdjustCameraFraming, AGarmentAtTheOriginFramesTheGameplayCameraOnItsObjectives) {
  ClothAdjustScene s;
  auto* brain = s.mainCamera->GetComponent<engine::CameraBrain>();
  s.Start();
  EXPECT_FALSE(brain->enabled());  // paused while the camera is moved for measuring
  // Framing takes some time, so the pose and the brain's switch are read only after the world has
  // run on.
  s.world.Seconds(1.5f);
  EXPECT_TRUE(brain->enabled());
  const Vector3 framed = s.gameCamera->transform()->position();
  EXPECT_GE(framed.y, 2.0f);
  EXPECT_LE(framed.z, -5.0f);
  EXPECT_NEAR(s.gameCamera->transform()->eulerAngles().x, 15.0f, 1e-3f);  // objectives below 2 m
  // The main camera is back where it was measured from.
  EXPECT_TRUE(Near(s.mainCamera->transform()->position(), {0, 1, -10}));
  // Anchors grow with the camera's distance.
  const float scale = std::max(std::fabs(framed.z) * 0.2f, 1.0f);
  // The size is a fifth of the camera's distance in z, but at least 1: z = -7 gives 1.4, and z =
  // -5 is the point where the lower limit stops mattering.
  EXPECT_NEAR(s.a->anchor()->transform()->localScale().x, scale, 1e-4f);
  EXPECT_NEAR(s.b->anchorTarget()->transform()->localScale().y, scale, 1e-4f);
}

TEST(AdjustCameraFraming, AGarmentPlacedAwayFromTheOriginGivesItsOwnPose) {
  ClothAdjustScene s;
  // The pose must be set before Start, which decides there between measuring a frame and taking
  // the garment's own pose.
  s.garmentObject->transform()->SetPosition({0.5f, 3, -7});
  s.garmentObject->transform()->SetEulerAngles({10, 20, 0});
  auto* brain = s.mainCamera->GetComponent<engine::CameraBrain>();
  s.Start();
  // Nothing is measured in this case, so the main camera is not borrowed and its brain keeps
  // running.
  EXPECT_TRUE(brain->enabled());
  s.world.Seconds(1.5f);
  EXPECT_TRUE(Near(s.gameCamera->transform()->position(), {0.5f, 3, -7}));
  EXPECT_TRUE(Near(s.gameCamera->transform()->eulerAngles(), {10, 20, 0}, 1e-2f));
  // The same rule as for the measured camera: 7 * 0.2 = 1.4.
  EXPECT_NEAR(s.a->anchor()->transform()->localScale().x, 1.4f, 1e-4f);
}

}  // namespace
}  // namespace atelier::test
