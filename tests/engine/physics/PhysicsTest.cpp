/*
 * Checks ray casts against box and sphere colliders, first the geometry of one shape, then how a
 * query picks among several. Most tests create a TestWorld, place colliders along the z axis and
 * send one shared forward ray through them, so expected distances are simple sums. A query reaches
 * the active, enabled colliders whose layer is in the mask, applies the trigger setting, and
 * returns the nearest hit or a list sorted by distance. The later tests change one of these
 * conditions at a time and ask again. Hits refer to their collider in a way that turns null once
 * it is destroyed, so they can be kept across frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Near.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::Near;
using atelier::test::TestWorld;

namespace {

// The collider is enabled as it is added, so the order of calls to this helper is also the order
// that settles ties between equal distances.
BoxCollider* Box(TestWorld& w, const char* name, Vector3 position, Vector3 size = Vector3::one(), int layer = 0) {
  GameObject* go = w.Object(name);
  go->transform()->SetPosition(position);
  go->SetLayer(layer);
  BoxCollider* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

// Starts at the origin, so a unit box centred at (0, 0, z) is hit at z - 0.5.
const Ray kForward(Vector3::zero(), Vector3::forward());

}  // namespace

// One box is posed anew for each row, and each row sets the parent's scale, the object's transform
// and the collider's own centre and size. Nothing is left over from the row before.
TEST(BoxCollider, HitsThroughRotationAndScale) {
  TestWorld w;
  GameObject* parent = w.Object("Parent");
  GameObject* go = GameObject::Create("Box", parent->transform());
  BoxCollider* box = go->AddComponent<BoxCollider>();

  // The expected distance is the centre's distance less the half-length along the ray. With the
  // parent scaled by 3 in y the half-height is 1.5, so from y = 10 the hit comes at 8.5. In the
  // row with the turned offset, 90 degrees about y takes local -x to world +z, so the centre moves
  // to z = 7 and the face to 6.5. A ray that starts inside the box does not hit it, unlike
  // Bounds::IntersectRay, which reports distance 0.
  struct Case {
    const char* name;
    Vector3 parentScale, position, euler, scale, center, size;
    Ray ray;
    bool hit;
    float distance;
    Vector3 normal;
  } cases[] = {
      {"plain", {1, 1, 1}, {0, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, kForward, true, 4.5f, {0, 0, -1}},
      // Local x (2 long) turned onto world z: the front face comes to z = 4.
      {"turned and stretched", {1, 1, 1}, {0, 0, 5}, {0, 90, 0}, {2, 1, 1}, {}, {1, 1, 1}, kForward, true, 4, {0, 0, -1}},
      {"side face", {1, 1, 1}, {0, 0, 5}, {0, 90, 0}, {2, 1, 1}, {}, {1, 1, 1}, Ray({-5, 0, 5}, {1, 0, 0}), true, 4.5f, {-1, 0, 0}},
      {"parent scale", {1, 3, 1}, {0, 0, 0}, {}, {1, 1, 1}, {}, {1, 1, 1}, Ray({0, 10, 0}, {0, -1, 0}), true, 8.5f, {0, 1, 0}},
      {"centre offset", {1, 1, 1}, {0, 0, 5}, {}, {1, 1, 1}, {0, 0, 2}, {1, 1, 1}, kForward, true, 6.5f, {0, 0, -1}},
      {"offset turned with the box", {1, 1, 1}, {0, 0, 5}, {0, 90, 0}, {1, 1, 1}, {-2, 0, 0}, {1, 1, 1}, kForward, true, 6.5f, {0, 0, -1}},
      {"negative size", {1, 1, 1}, {0, 0, 5}, {}, {1, 1, 1}, {}, {-1, -1, -1}, kForward, true, 4.5f, {0, 0, -1}},
      // Seen from the side the cube is a diamond; the ray meets its upper front face.
      {"tilted 45 about x", {1, 1, 1}, {0, 0, 5}, {45, 0, 0}, {1, 1, 1}, {}, {1, 1, 1}, Ray({0, 0.2f, 0}, {0, 0, 1}), true, 5.2f - 0.70710678f, {0, 0.70710678f, -0.70710678f}},
      {"beside", {1, 1, 1}, {2, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, kForward, false, 0, {}},
      {"behind", {1, 1, 1}, {0, 0, -5}, {}, {1, 1, 1}, {}, {1, 1, 1}, kForward, false, 0, {}},
      {"starts inside", {1, 1, 1}, {0, 0, 0.2f}, {}, {1, 1, 1}, {}, {1, 1, 1}, kForward, false, 0, {}},
      {"flattened to nothing", {1, 1, 1}, {0, 0, 5}, {}, {0, 0, 0}, {}, {1, 1, 1}, kForward, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parent->transform()->SetLocalScale(c.parentScale);
    go->transform()->SetLocalPosition(c.position);
    go->transform()->SetLocalEulerAngles(c.euler);
    go->transform()->SetLocalScale(c.scale);
    box->SetCenter(c.center);
    box->SetSize(c.size);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.ray, &hit), c.hit);
    // Asking the collider directly must agree with the world query, and the hit pointer may be
    // null when just the answer is wanted.
    EXPECT_EQ(box->Raycast(c.ray, nullptr, 100), c.hit);
    if (!c.hit) {
      // A miss leaves the freshly made hit without a collider.
      EXPECT_EQ(hit.collider.get(), nullptr);
      continue;
    }
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_TRUE(Near(hit.point, c.ray.GetPoint(c.distance), 1e-4f));
    EXPECT_TRUE(Near(hit.normal, c.normal, 1e-4f));
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_EQ(hit.transform(), go->transform());
    // Boxes have no triangles or texture coordinates; -1 and zero stand for "none".
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_EQ(hit.textureCoord, Vector2::zero());
  }
}

TEST(SphereCollider, HitsThroughPositionAndScale) {
  TestWorld w;
  GameObject* go = w.Object("Ball");
  SphereCollider* ball = go->AddComponent<SphereCollider>();
  // In the scaled row the radius is 0.5 * 3 = 1.5 and the centre offset 1 * 3 puts the middle at y
  // = 3, so the ray at that height hits at 10 - 1.5 = 8.5. The grazing ray touches the sphere in
  // one point, level with its centre, and counts as a hit.
  struct Case {
    const char* name;
    Vector3 position, scale, center;
    float radius;
    Ray ray;
    bool hit;
    float distance;
    Vector3 normal;
  } cases[] = {
      {"plain", {0, 0, 10}, {1, 1, 1}, {}, 0.5f, kForward, true, 9.5f, {0, 0, -1}},
      // Radius scaled by the largest component (3); the centre offset by the scale too.
      {"scaled", {0, 0, 10}, {1, 3, 2}, {0, 1, 0}, 0.5f, Ray({0, 3, 0}, {0, 0, 1}), true, 8.5f, {0, 0, -1}},
      {"grazing side", {1, 0, 10}, {1, 1, 1}, {}, 1.0f, kForward, true, 10, {-1, 0, 0}},
      {"missed", {0, 2, 10}, {1, 1, 1}, {}, 0.5f, kForward, false, 0, {}},
      {"starts inside", {0, 0, 0.5f}, {1, 1, 1}, {}, 1.0f, kForward, false, 0, {}},
      {"behind", {0, 0, -10}, {1, 1, 1}, {}, 1.0f, kForward, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    go->transform()->SetPosition(c.position);
    go->transform()->SetLocalScale(c.scale);
    ball->SetCenter(c.center);
    ball->SetRadius(c.radius);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.ray, &hit), c.hit);
    if (!c.hit) continue;
    // The tolerance is wider than for boxes. At a tangent touch the distance depends on the square
    // root of a value near zero, where an error of 1e-7 already grows to about 3e-4.
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, c.normal, 1e-3f));
    EXPECT_EQ(hit.collider.get(), ball);
  }
  go->transform()->SetPosition({1, 2, 3});
  go->transform()->SetLocalScale({1, 3, 2});
  ball->SetCenter({0, 1, 0});
  ball->SetRadius(0.5f);
  Bounds b = ball->bounds();
  // The offset is scaled per axis, 2 + 1 * 3 = 5 in y, but the radius by the largest component, so
  // the bounds are the same in each direction.
  EXPECT_TRUE(Near(b.center, Vector3(1, 5, 3), 1e-5f));
  EXPECT_TRUE(Near(b.extents, Vector3(1.5f, 1.5f, 1.5f), 1e-5f));
}

TEST(Physics, NearestHitAndAllHitsNearestFirst) {
  TestWorld w;
  // Created out of order on purpose of the check: neither the nearest hit nor the sorted list can
  // come out right by following creation order.
  BoxCollider* far = Box(w, "Far", {0, 0, 9});
  BoxCollider* near = Box(w, "Near", {0, 0, 3});
  BoxCollider* middle = Box(w, "Middle", {0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, &hit));
  EXPECT_EQ(hit.collider.get(), near);
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);

  std::vector<RaycastHit> all = Physics::RaycastAll(kForward);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider.get(), near);
  EXPECT_EQ(all[1].collider.get(), middle);
  EXPECT_EQ(all[2].collider.get(), far);
  EXPECT_FLOAT_EQ(all[2].distance, 8.5f);

  // The distance limit is inclusive.
  EXPECT_TRUE(Physics::Raycast(kForward, 2.5f));
  // The near face is at exactly 2.5, so that limit still hits and 2.49 does not. In the same way
  // 5.5 below just reaches the middle box.
  EXPECT_FALSE(Physics::Raycast(kForward, 2.49f));
  EXPECT_EQ(Physics::RaycastAll(kForward, 5.5f).size(), 2u);
  EXPECT_TRUE(Physics::RaycastAll(kForward, 1).empty());
  // A negative limit finds nothing; it does not mean "no limit".
  EXPECT_FALSE(Physics::Raycast(kForward, -1.0f));

  // A direction of any length measures in world units.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -1), Vector3(0, 0, 7), &hit, 10));
  // The direction has length 7, but from z = -1 to the face at 2.5 the distance is still 3.5.
  EXPECT_FLOAT_EQ(hit.distance, 3.5f);
  Ray raw;
  // Writing the field directly bypasses the constructor, which would normalise. A zero direction
  // must give no hit instead of a division by zero.
  raw.direction = {0, 0, 0};
  EXPECT_FALSE(Physics::Raycast(raw));
}

// Two boxes in the same place tie exactly. The one enabled earlier wins and also comes first in
// the list.
TEST(Physics, EqualDistancesKeepEnablingOrder) {
  TestWorld w;
  BoxCollider* first = Box(w, "First", {0, 0, 5});
  BoxCollider* second = Box(w, "Second", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, &hit));
  EXPECT_EQ(hit.collider.get(), first);
  std::vector<RaycastHit> all = Physics::RaycastAll(kForward);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider.get(), first);
  EXPECT_EQ(all[1].collider.get(), second);

  // Enabling again puts a collider last.
  first->SetEnabled(false);
  first->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast(kForward, &hit));
  EXPECT_EQ(hit.collider.get(), second);
}

TEST(Physics, LayerMasks) {
  TestWorld w;
  ASSERT_TRUE(LayerMask::SetLayerName(8, "Anchor"));
  BoxCollider* anchor = Box(w, "Anchor", {0, 0, 2}, Vector3::one(), 8);
  BoxCollider* ignored = Box(w, "Ignored", {0, 0, 4}, Vector3::one(), LayerMask::NameToLayer("Ignore Raycast"));
  BoxCollider* garment = Box(w, "Garment", {0, 0, 6}, Vector3::one(), 0);
  // Reduces the hits to their colliders, so one comparison checks both which were found and in
  // what order.
  auto colliders = [](const std::vector<RaycastHit>& hits) {
    std::vector<Collider*> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider.get());
    return out;
  };
  using List = std::vector<Collider*>;
  // Without a mask the query skips layer 2, so the middle box is missing although the ray passes
  // through it.
  EXPECT_EQ(colliders(Physics::RaycastAll(kForward)), (List{anchor, garment}));
  EXPECT_EQ(colliders(Physics::RaycastAll(kForward, 100, LayerMask::GetMask({"Anchor"}))), (List{anchor}));
  // Inverting a mask sets the bit of "Ignore Raycast" too, so that box comes back. To keep it out,
  // a caller has to clear its bit as well.
  EXPECT_EQ(colliders(Physics::RaycastAll(kForward, 100, ~LayerMask::GetMask({"Anchor"}))), (List{ignored, garment}));
  EXPECT_EQ(colliders(Physics::RaycastAll(kForward, 100, Physics::kAllLayers)), (List{anchor, ignored, garment}));
  EXPECT_TRUE(Physics::RaycastAll(kForward, 100, 0).empty());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, &hit, 100, ~LayerMask::GetMask({"Anchor"})));
  EXPECT_EQ(hit.collider.get(), ignored);

  // The mask follows the object's layer at the time of the query.
  garment->gameObject()->SetLayer(8);
  // No collider was enabled again or moved in between, so the layer must be read when the query
  // runs and not kept from when the collider was added.
  EXPECT_EQ(colliders(Physics::RaycastAll(kForward, 100, LayerMask::GetMask({"Anchor"}))), (List{anchor, garment}));
  // A collider asked directly ignores its layer.
  EXPECT_TRUE(ignored->Raycast(kForward, &hit, 100));
}

TEST(Physics, DisabledInactiveAndDestroyedCollidersAreIgnored) {
  TestWorld w;
  GameObject* parent = w.Object("Parent");
  BoxCollider* box = Box(w, "Box", {0, 0, 5});
  box->transform()->SetParent(parent->transform());
  EXPECT_TRUE(Physics::Raycast(kForward));

  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(kForward));
  EXPECT_FALSE(box->Raycast(kForward, nullptr, 100));
  // A disabled collider reports bounds without size, so code that merges bounds should check
  // enabled first.
  EXPECT_EQ(box->bounds().extents, Vector3::zero());
  box->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(kForward));
  EXPECT_EQ(box->bounds().extents, Vector3(0.5f, 0.5f, 0.5f));

  // Switching off a parent takes the child's collider out of queries, although the collider's own
  // enabled flag is still set.
  parent->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(kForward));
  EXPECT_TRUE(Physics::RaycastAll(kForward).empty());
  parent->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(kForward));

  // A hit kept across frames reads null once its collider is gone.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, &hit));
  Object::Destroy(box);
  // Destroy is deferred, so a frame has to pass before the collider is gone. DestroyImmediate,
  // further down, needs no frame.
  w.Frame();
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_FALSE(Physics::Raycast(kForward));

  BoxCollider* other = Box(w, "Other", {0, 0, 5});
  EXPECT_TRUE(Physics::Raycast(kForward));
  Object::DestroyImmediate(other->gameObject());
  EXPECT_FALSE(Physics::Raycast(kForward));
}

// Triggers are hit by default. An argument on the query comes before the global setting, in both
// directions: Ignore skips them while the setting is on, and Collide finds them after it is
// switched off.
TEST(Physics, Triggers) {
  TestWorld w;
  BoxCollider* trigger = Box(w, "Trigger", {0, 0, 2});
  trigger->SetIsTrigger(true);
  BoxCollider* solid = Box(w, "Solid", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, &hit));
  EXPECT_EQ(hit.collider.get(), trigger);
  ASSERT_TRUE(Physics::Raycast(kForward, &hit, 100, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.get(), solid);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::RaycastAll(kForward).size(), 1u);
  EXPECT_EQ(Physics::RaycastAll(kForward, 100, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide).size(), 2u);
}

TEST(BoxCollider, WorldBounds) {
  TestWorld w;
  BoxCollider* box = Box(w, "Box", {0, 0, 5});
  box->transform()->SetEulerAngles({0, 90, 0});
  box->transform()->SetLocalScale({2, 1, 1});
  Bounds b = box->bounds();
  EXPECT_TRUE(Near(b.center, Vector3(0, 0, 5), 1e-5f));
  // Scale 2 makes the box long in local x, and the turn lays that length along world z, so the
  // half-sizes are 0.5, 0.5 and 1.
  EXPECT_TRUE(Near(b.extents, Vector3(0.5f, 0.5f, 1), 1e-5f));
}

TEST(Physics, CollidersFromASceneFile) {
  TestWorld w;
  ASSERT_TRUE(LayerMask::SetLayerName(8, "Anchor"));
  // The file gives the layer by number, so the name set above serves only the masks below. "Off"
  // stands in front of the ball on the same layer; were its "enabled": false ignored, the second
  // query would hit it first.
  Scene* scene = SceneManager::LoadSceneFromJson(R"json({"objects": [
    {"name": "AnchorRing", "layer": 8, "transform": {"position": [0, 1, 3]},
     "components": [{"type": "BoxCollider", "center": [0, 0, 0.5], "size": [0.3, 0.3, 0.05], "isTrigger": true}]},
    {"name": "Ball", "transform": {"position": [0, 1, 6]},
     "components": [{"type": "SphereCollider", "radius": 0.25}]},
    {"name": "Off", "transform": {"position": [0, 1, 4]},
     "components": [{"type": "BoxCollider", "enabled": false}]}
  ]})json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  Ray ray({0, 1, 0}, {0, 0, 1});
  std::vector<RaycastHit> hits = Physics::RaycastAll(ray, 100, LayerMask::GetMask({"Anchor"}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].transform()->gameObject()->name(), "AnchorRing");
  // The object's z of 3 plus the centre offset 0.5 less half the depth, 0.025, gives 3.475.
  EXPECT_NEAR(hits[0].distance, 3.475f, 1e-5f);
  EXPECT_TRUE(hits[0].collider->isTrigger());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, &hit, 100, ~LayerMask::GetMask({"Anchor"})));
  EXPECT_EQ(hit.transform()->gameObject()->name(), "Ball");
  EXPECT_NEAR(hit.distance, 5.75f, 1e-5f);
}
