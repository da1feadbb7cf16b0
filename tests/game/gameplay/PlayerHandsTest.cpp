// The tailoring hands: flying in on a completed objective, the pin left on the garment, pins riding
// on the deformed garment, a new objective cancelling the pinning, and the pins taken away.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/PlayerHands.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Objective = CharacterClothAdjustObjective;

// Holds a small world in which the hands can run: a camera, a one-triangle skirt, a pin template
// and a player with two hidden hands. A test raises an objective event, advances the world and
// reads the result through the public pointers.
class HandsScene {
 public:
  HandsScene() {
    camera = world.Object("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 1, -10});

    mesh = std::make_unique<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    // Shape 0 lifts vertex 1 by half a unit.
    mesh->AddBlendShape("Lift", {{0, 0, 0}, {0, 0.5f, 0}, {0, 0, 0}});
    GameObject* skirt = world.Object("Skirt");
    skirt->transform()->SetPosition({1, 0, 0});
    cloth = skirt->AddComponent<engine::SkinnedMeshRenderer>();
    cloth->SetSharedMesh(mesh.get());

    pinTemplate = world.Object("Pin");
    // Parked far below the scene, so a pin that was copied but not moved to its vertex would fail
    // the distance checks.
    pinTemplate->transform()->SetPosition({0, -50, 0});

    GameObject* player = world.Object("Player");
    left = GameObject::Create("LeftHand", player->transform());
    right = GameObject::Create("RightHand", player->transform());
    // Both hands start hidden, because HandShown reads only their active flags and would otherwise
    // be true before any event.
    left->SetActive(false);
    right->SetActive(false);
    hands = player->AddComponent<PlayerHands>();
    hands->_leftHand = left;
    hands->_rightHand = right;
    hands->_needlePrefab = pinTemplate;
    world.Frame();
  }

  bool HandShown() const { return left->activeSelf() || right->activeSelf(); }
  // Runs `seconds` and tells whether a hand was shown on any frame.
  bool HandShownDuring(float seconds) {
    bool shown = false;
    // Frames are counted at 60 per second; adding 0.5 rounds instead of truncating, so 1.5 s gives
    // 90 frames even if the float product falls slightly short.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      world.Frame();
      // The result is kept once true, so a hand that appears and is hidden again within the span
      // still counts.
      shown = shown || HandShown();
    }
    return shown;
  }

  TestWorld world;
  std::unique_ptr<engine::Mesh> mesh;
  GameObject* camera = nullptr;
  engine::SkinnedMeshRenderer* cloth = nullptr;
  GameObject* pinTemplate = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  PlayerHands* hands = nullptr;
};

// Local (0, 1, 0) plus the skirt's position (1, 0, 0). The two differ, so a hand or pin placed at
// the local position would be caught.
const Vector3 kVertexWorld{1, 1, 0};  // vertex 1 of the skirt, undeformed

TEST(PlayerHands, AnObjectiveDoneWithoutANeedleShowsNoHandsAndLeavesNoPin) {
  HandsScene s;
  Objective::OnAnyObjectiveDone.Invoke(s.cloth, 1, false);
  // The span is longer than a whole pinning, which is over after about 1.12 s in the next test, so
  // a late hand would be seen too.
  EXPECT_FALSE(s.HandShownDuring(1.5f));
  EXPECT_TRUE(s.hands->needles().empty());
  EXPECT_FALSE(s.hands->pinning());
}

TEST(PlayerHands, TheHandsFlyInHoldTheSpotAndLeaveAPinThere) {
  HandsScene s;
  Objective::OnAnyObjectiveDone.Invoke(s.cloth, 1, true);
  // No frame has run since the event, so the hands must be shown and placed inside the event call
  // itself.
  ASSERT_TRUE(s.left->activeSelf());
  ASSERT_TRUE(s.right->activeSelf());
  // From below the camera and from half a unit to the right of the spot.
  EXPECT_LT(Vector3::Distance(s.left->transform()->position(), {0, 0, -10}), 1e-4f);
  EXPECT_LT(Vector3::Distance(s.right->transform()->position(), kVertexWorld + Vector3(0.5f, 0, 0)), 1e-4f);
  s.world.Seconds(0.35f);
  EXPECT_LT(Vector3::Distance(s.left->transform()->position(), kVertexWorld), 1e-4f);
  EXPECT_LT(Vector3::Distance(s.right->transform()->position(), kVertexWorld), 1e-4f);
  // Visible hands face the way the camera looks.
  s.camera->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
  // The camera was turned after the hands arrived, so one more frame is needed for them to take up
  // its new direction.
  s.world.Frame();
  EXPECT_LT(Vector3::Angle(s.right->transform()->forward(), s.camera->transform()->forward()), 0.01f);
  s.world.Seconds(0.3f);  // 0.67 s: still holding
  EXPECT_TRUE(s.hands->needles().empty());
  s.world.Seconds(0.15f);  // 0.82 s
  // The pin has to appear between 0.67 s and 0.82 s, after the hold and before the hands are gone.
  ASSERT_EQ(s.hands->needles().size(), 1u);
  const Needle& pin = s.hands->needles()[0];
  EXPECT_EQ(pin.cloth.get(), s.cloth);
  EXPECT_EQ(pin.verticeIndex, 1);
  ASSERT_TRUE(pin.needle);
  EXPECT_LT(Vector3::Distance(pin.needle->transform()->position(), kVertexWorld), 1e-4f);
  // The right hand is turned by the camera's 30 degrees here, so a pin left with no rotation would
  // fail.
  EXPECT_LT(Quaternion::Angle(pin.needle->transform()->rotation(), s.right->transform()->rotation()), 0.01f);
  EXPECT_TRUE(s.HandShown());  // leaving
  s.world.Seconds(0.3f);
  EXPECT_FALSE(s.HandShown());
  EXPECT_FALSE(s.hands->pinning());
}

TEST(PlayerHands, ANewObjectiveStartDuringThePinningStopsItAndLeavesNoPin) {
  // The hold of the test above covers 0.6 s, since the hands are there by 0.35 s and no pin exists
  // at 0.67 s; 0.2 s is an earlier moment of the same sequence.
  for (float after : {0.2f, 0.6f}) {
    SCOPED_TRACE(after);
    HandsScene s;
    Objective::OnAnyObjectiveDone.Invoke(s.cloth, 1, true);
    s.world.Seconds(after);
    ASSERT_TRUE(s.hands->pinning());
    // The start must hide the hands and move the left one to the given point at once, as no frame
    // runs before the checks.
    Objective::OnAnyObjectiveStarted.Invoke(Vector3(-1, 2, 0));
    EXPECT_FALSE(s.hands->pinning());
    EXPECT_FALSE(s.left->activeSelf());
    EXPECT_LT(Vector3::Distance(s.left->transform()->position(), {-1, 2, 0}), 1e-4f);
    // Long enough for an uncancelled pinning to have left its pin, which takes at most 0.82 s.
    s.world.Seconds(1.5f);
    EXPECT_TRUE(s.hands->needles().empty());
    // A drag update moves the hidden left hand along.
    Objective::OnAnyObjectiveUpdated.Invoke(Vector3(-1, 3, 0));
    EXPECT_FALSE(s.left->activeSelf());
    EXPECT_LT(Vector3::Distance(s.left->transform()->position(), {-1, 3, 0}), 1e-4f);
  }
}

TEST(PlayerHands, PinsFollowTheDeformedVertex) {
  HandsScene s;
  Objective::OnAnyObjectiveDone.Invoke(s.cloth, 1, true);
  s.world.Seconds(1.2f);
  ASSERT_EQ(s.hands->needles().size(), 1u);
  GameObject* pin = s.hands->needles()[0].needle.get();
  // Weight 100 applies the full lift of 0.5, so the vertex goes from y = 1 to y = 1.5.
  s.cloth->SetBlendShapeWeight(0, 100);
  s.world.Frame();
  EXPECT_LT(Vector3::Distance(pin->transform()->position(), {1, 1.5f, 0}), 1e-4f);
  s.cloth->transform()->SetPosition({2, 0, 1});
  // Weight 50 gives half the lift: local (0, 1.25, 0) plus the new position (2, 0, 1) is (2, 1.25,
  // 1). The pin must follow both the shape and the transform.
  s.cloth->SetBlendShapeWeight(0, 50);
  s.world.Frame();
  EXPECT_LT(Vector3::Distance(pin->transform()->position(), {2, 1.25f, 1}), 1e-4f);
}

TEST(PlayerHands, ClearingHidesThePinsOnePerFrameAfterOneSecond) {
  HandsScene s;
  for (int vertex : {1, 2}) {
    Objective::OnAnyObjectiveDone.Invoke(s.cloth, vertex, true);
    // Each pinning finishes before the next event, so the second does not meet hands that are
    // still busy.
    s.world.Seconds(1.2f);
  }
  ASSERT_EQ(s.hands->needles().size(), 2u);
  GameObject* first = s.hands->needles()[0].needle.get();
  GameObject* second = s.hands->needles()[1].needle.get();
  s.hands->ClearNeedles();
  s.world.Seconds(0.95f);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  int frames = 0;
  // The limit of ten frames turns a pin that stays visible into a failed check instead of an
  // endless loop.
  while (first->activeSelf() && frames < 10) {
    s.world.Frame();
    ++frames;
  }
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  s.world.Frame();
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(s.hands->needles().size(), 2u);  // hidden, kept for the level
}

TEST(PlayerHands, ThePinsOfAFinishedGarmentGoEvenWhenTheNextGarmentStartsMeanwhile) {
  HandsScene s;
  Objective::OnAnyObjectiveDone.Invoke(s.cloth, 1, true);
  s.world.Seconds(1.2f);
  ASSERT_EQ(s.hands->needles().size(), 1u);
  s.hands->ClearNeedles();
  // The next garment's objectives start half a second later (its set-up raises the starts).
  s.world.Seconds(0.5f);
  Objective::OnAnyObjectiveStarted.Invoke(Vector3(0, 2, 0));
  // This is 1.1 s after the clearing began, past its one-second wait. A start cancels a running
  // pinning, but it must not cancel a running clearing.
  s.world.Seconds(0.6f);
  EXPECT_FALSE(s.hands->needles()[0].needle->activeSelf());
}

TEST(PlayerHands, ADisabledPairOfHandsIgnoresTheObjectives) {
  HandsScene s;
  // The scene has already run a frame with the component enabled, so disabling it must also
  // silence a component that was listening before.
  s.hands->SetEnabled(false);
  Objective::OnAnyObjectiveDone.Invoke(s.cloth, 1, true);
  EXPECT_FALSE(s.HandShownDuring(1.2f));
  EXPECT_TRUE(s.hands->needles().empty());
}

}  // namespace
}  // namespace atelier::test
