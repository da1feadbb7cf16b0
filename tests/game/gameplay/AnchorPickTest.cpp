// The adjust grab: of the anchors under the finger, the one whose collider sits nearest (in x and
// y) to where the ray met it, and the grab point on the garment behind, ignoring the anchors.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/Character.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::Vector3;

// SetUp gives this layer the name "Anchor" and the anchors are put on it; the garment is not,
// which is what tells the two apart.
constexpr int kAnchorLayer = 8;

// The shared ray runs along the z axis from z = -10, so an object's x and y are its offset from
// the finger and its z only sets the order along the ray.
class AnchorPick : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine::LayerMask::SetLayerName(kAnchorLayer, "Anchor")); }

  engine::GameObject* Anchor(const std::string& name, Vector3 position) {
    engine::GameObject* go = world.Object(name);
    go->SetLayer(kAnchorLayer);
    go->transform()->SetPosition(position);
    // A radius of 0.5 is wider than the offsets used, up to 0.3, so the ray meets off-centre
    // anchors too.
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return go;
  }
  engine::GameObject* Garment(Vector3 position) {
    engine::GameObject* go = world.Object("Garment");
    go->transform()->SetPosition(position);
    // With a depth of 0.2 the front face lies 0.1 before the centre: a garment at z = 3 is met at
    // 2.9.
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 0.2f));
    return go;
  }

  TestWorld world;
  const engine::Ray ray{Vector3(0, 0, -10), Vector3(0, 0, 1)};
};

TEST_F(AnchorPick, NearestInTheScreenPlaneWinsOverNearestAlongTheRay) {
  Anchor("Near but off-centre", Vector3(0.3f, 0, -1));
  // Offset 0.1 against 0.3, so this one wins although the ray meets the other first.
  engine::GameObject* centred = Anchor("Far but centred", Vector3(0.1f, 0, 1));
  Garment(Vector3(0, 0, 3));
  engine::RaycastHit anchor, grab;
  ASSERT_TRUE(Character::PickAnchor(ray, &anchor, &grab));
  EXPECT_EQ(anchor.transform(), centred->transform());
  EXPECT_NEAR(grab.point.z, 2.9f, 1e-4f);  // the garment's front, the anchors ignored
}

TEST_F(AnchorPick, EqualDistancesKeepTheEarlierHit) {
  // Both anchors are 0.2 off the ray, on opposite sides. This one is created first and also met
  // first.
  engine::GameObject* first = Anchor("First", Vector3(0.2f, 0, -1));
  Anchor("Second", Vector3(-0.2f, 0, 1));
  Garment(Vector3(0, 0, 3));
  engine::RaycastHit anchor;
  // The grab output may be null when only the anchor is wanted.
  ASSERT_TRUE(Character::PickAnchor(ray, &anchor, nullptr));
  EXPECT_EQ(anchor.transform(), first->transform());
}

TEST_F(AnchorPick, NeedsAnAnchor) {
  Garment(Vector3(0, 0, 3));
  EXPECT_FALSE(Character::PickAnchor(ray, nullptr, nullptr));
}

TEST_F(AnchorPick, NeedsAGarmentBehindTheAnchor) {
  Anchor("Anchor", Vector3(0, 0, 0));
  EXPECT_FALSE(Character::PickAnchor(ray, nullptr, nullptr));
}

TEST_F(AnchorPick, BeyondAHundredIsNotReached) {
  // The sphere's front, at z = 94.5, is 104.5 from the ray's start. The garment's front, at 88.9,
  // is 98.9 away and within reach, but that does not make up for the missing anchor.
  Anchor("Anchor", Vector3(0, 0, 95));
  Garment(Vector3(0, 0, 89));
  EXPECT_FALSE(Character::PickAnchor(ray, nullptr, nullptr));
}

}  // namespace
}  // namespace atelier::test
