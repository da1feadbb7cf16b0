/*
 * Checks ray casts against triangle meshes: which triangle is hit, where on it, and with what
 * distance, normal and texture coordinate. Most tests place a two-triangle quad in front of a ray,
 * so the results can be worked out by hand; one compares the collider with a plain loop over 3,000
 * triangles. The rest follow the life of the mesh: baked again, changed in place, swapped,
 * released, or left with too few vertices. The collider is handed a raw mesh pointer, and the
 * tests hold the mesh in a unique_ptr or in RuntimeAssets for as long as it is queried.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/Near.h"
#include "tests/support/TestMeshes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::Near;
using atelier::test::TestWorld;
using atelier::test::UvQuad;

namespace {

// The quad's corners run from (-1, -1, 0) to (1, 1, 0) in local space, so with position (0, 0, 5)
// and no turn a forward ray from z = 0 hits at distance 5.
MeshCollider* QuadCollider(TestWorld& w, Mesh* mesh, Vector3 position) {
  GameObject* go = w.Object("Quad");
  go->transform()->SetPosition(position);
  MeshCollider* c = go->AddComponent<MeshCollider>();
  c->SetSharedMesh(mesh);
  return c;
}

// Nearest two-sided hit over every triangle, in double precision (the reference for the hierarchy).
struct D3 {
  double x = 0, y = 0, z = 0;
  D3() = default;
  D3(double a, double b, double c) : x(a), y(b), z(c) {}
  // Explicit, so that each widening from float to double is visible where it happens.
  explicit D3(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
};
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Solves for the hit as v0 + u * e1 + vv * e2 = origin + tt * dir on each triangle and keeps the
// smallest tt. tt counts lengths of dir, so it is a distance only if dir has unit length. On equal
// tt the earlier triangle stays. If nothing is hit, the two outputs are left unwritten.
bool BruteForce(const std::vector<Vector3>& v, const std::vector<int>& idx, Vector3 origin, Vector3 dir, double* tBest,
                int* triBest) {
  bool found = false;
  D3 o(origin), d(dir);
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    D3 v0(v[idx[t]]), e1 = D3(v[idx[t + 1]]) - v0, e2 = D3(v[idx[t + 2]]) - v0, s = o - v0;
    D3 p = Cross(d, e2);
    double det = Dot(e1, p);
    // A determinant near zero means that the ray runs parallel to the triangle or that the
    // triangle has no area; dividing by it would give meaningless weights. Its sign is ignored,
    // which makes the test two-sided.
    if (std::fabs(det) < 1e-15) continue;
    double u = Dot(s, p) / det;
    // u and vv are the weights of the second and third corners. The point is inside when neither
    // is negative and their sum is at most 1.
    if (u < 0 || u > 1) continue;
    D3 q = Cross(s, e1);
    double vv = Dot(d, q) / det;
    if (vv < 0 || u + vv > 1) continue;
    double tt = Dot(e2, q) / det;
    // Negative tt lies behind the origin. The check of found comes first because *tBest has no
    // value of this function's own until the first hit.
    if (tt < 0 || (found && tt >= *tBest)) continue;
    *tBest = tt;
    *triBest = static_cast<int>(t / 3);
    found = true;
  }
  return found;
}

}  // namespace

TEST(MeshCollider, TriangleBarycentricAndUvOnAQuad) {
  TestWorld w;
  std::unique_ptr<Mesh> mesh = UvQuad();
  MeshCollider* collider = QuadCollider(w, mesh.get(), {0, 0, 5});
  Transform* t = collider->transform();
  EXPECT_EQ(collider->triangleCount(), 2);

  struct Pose {
    const char* name;
    Vector3 euler, scale;
  } poses[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}},
      {"turned round and stretched", {0, 180, 0}, {2, 3, 1}},
      {"tilted and stretched", {30, 20, 10}, {2, 3, 1}},
  };
  // The diagonal y = x divides the two triangles. The last two points lie just below it, 0.05 and
  // 0.01 apart in y, so picking the wrong neighbour would show.
  const Vector2 points[] = {{0.5f, -0.25f}, {-0.6f, 0.3f}, {0.1f, 0.8f}, {-0.9f, -0.95f}, {0.7f, 0.69f}};
  const Vector3 dir = Vector3(0.2f, -0.1f, 1).normalized();
  const std::vector<Vector3>& corners = mesh->vertices();
  const std::vector<int> tris = mesh->triangles();
  for (const Pose& pose : poses) {
    t->SetEulerAngles(pose.euler);
    t->SetLocalScale(pose.scale);
    // The images of the two local edges span the surface in world space. They change with the
    // pose, so they are taken after it is set, and a correct normal is perpendicular to both even
    // under uneven scale.
    Vector3 edgeX = t->TransformVector({1, 0, 0}), edgeY = t->TransformVector({0, 1, 0});
    for (Vector2 p : points) {
      SCOPED_TRACE(std::string(pose.name) + " at " + std::to_string(p.x) + ", " + std::to_string(p.y));
      Vector3 target = t->TransformPoint({p.x, p.y, 0});
      for (float side : {1.0f, -1.0f}) {  // from the front, then from behind
        // With side = 1 the ray starts 4 units before the target; with side = -1 it starts 4 units
        // beyond and comes back along the same line. Both must report distance 4 and the same
        // triangle.
        Ray ray(target - dir * (4 * side), dir * side);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, &hit));
        EXPECT_EQ(hit.collider.get(), collider);
        EXPECT_NEAR(hit.distance, 4, 1e-4f);
        EXPECT_TRUE(Near(hit.point, target, 1e-4f));
        EXPECT_EQ(hit.triangleIndex, p.y > p.x ? 0 : 1);
        Vector3 b = hit.barycentricCoordinate;
        EXPECT_NEAR(b.x + b.y + b.z, 1, 1e-5f);
        // Triangle n owns the indices 3n to 3n + 2, and the weights follow that corner order.
        const int* tri = &tris[3 * hit.triangleIndex];
        // The corners are in local space, so the weights must give back the untransformed point
        // whatever the pose.
        Vector3 back = corners[tri[0]] * b.x + corners[tri[1]] * b.y + corners[tri[2]] * b.z;
        EXPECT_TRUE(Near(back, Vector3(p.x, p.y, 0), 1e-4f));
        EXPECT_TRUE(Near(hit.textureCoord, {(p.x + 1) / 2, (p.y + 1) / 2}, 1e-4f));
        // The normal stands on the (stretched) surface and faces the ray.
        EXPECT_NEAR(hit.normal.magnitude(), 1, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(hit.normal, edgeX), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(hit.normal, edgeY), 0, 1e-4f);
        EXPECT_LT(Vector3::Dot(hit.normal, ray.direction), 0);
      }
    }
  }

  // Worked example: local (0.5, -0.25) is 0.25 of corner 0, 0.375 of corners 2 and 3.
  t->SetEulerAngles({0, 0, 0});
  t->SetLocalScale({1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(collider->Raycast(Ray({0.5f, -0.25f, 0}, {0, 0, 1}), &hit, 10));
  EXPECT_EQ(hit.triangleIndex, 1);
  EXPECT_TRUE(Near(hit.barycentricCoordinate, Vector3(0.25f, 0.375f, 0.375f), 1e-6f));
  EXPECT_TRUE(Near(hit.textureCoord, {0.75f, 0.375f}, 1e-6f));
  EXPECT_TRUE(Near(hit.normal, Vector3(0, 0, -1), 1e-6f));
  // The quad is 5 away, so a limit of 4.9 ends short of it. The next ray passes beside it, since
  // the quad ends at x = 1.
  EXPECT_FALSE(collider->Raycast(Ray({0.5f, -0.25f, 0}, {0, 0, 1}), &hit, 4.9f));
  EXPECT_FALSE(collider->Raycast(Ray({1.5f, 0, 0}, {0, 0, 1}), &hit, 10));
}

// Each sub-mesh holds one triangle, yet the second is reported as 1, not 0: numbering continues
// from one sub-mesh to the next.
TEST(MeshCollider, TriangleNumbersRunAcrossSubMeshes) {
  TestWorld w;
  std::unique_ptr<Mesh> mesh = UvQuad();
  ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}, 0));
  ASSERT_TRUE(mesh->SetTriangles({0, 2, 3}, 1));
  MeshCollider* collider = QuadCollider(w, mesh.get(), {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.5f, -0.5f, 0}, {0, 0, 1}), &hit));
  EXPECT_EQ(hit.triangleIndex, 1);
  ASSERT_TRUE(Physics::Raycast(Ray({-0.5f, 0.5f, 0}, {0, 0, 1}), &hit));
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_EQ(hit.collider.get(), collider);
}

TEST(MeshCollider, MatchesEveryTriangleTestedOneByOne) {
  TestWorld w;
  // A fixed seed repeats the same generator sequence on each run, so a failing ray number can be
  // looked at again.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(-1, 1);
  // A soup of 3,000 small and large triangles, some overlapping.
  auto mesh = std::make_unique<Mesh>();
  std::vector<Vector3> verts;
  std::vector<int> idx;
  for (int i = 0; i < 3000; ++i) {
    Vector3 c(unit(rng) * 3, unit(rng) * 3, unit(rng) * 3);
    // One triangle in ten is large, which gives the hierarchy triangles that reach across many of
    // the small ones.
    float size = i % 10 == 0 ? 1.5f : 0.2f;
    for (int k = 0; k < 3; ++k) {
      verts.push_back(c + Vector3(unit(rng), unit(rng), unit(rng)) * size);
      idx.push_back(static_cast<int>(verts.size()) - 1);
    }
  }
  mesh->SetVertices(verts);
  ASSERT_TRUE(mesh->SetTriangles(idx));
  GameObject* go = w.Object("Soup");
  go->transform()->SetPosition({0.5f, -1, 2});
  go->transform()->SetEulerAngles({10, 40, -25});
  go->transform()->SetLocalScale({1.5f, 0.7f, 1.2f});
  MeshCollider* collider = go->AddComponent<MeshCollider>();
  collider->SetSharedMesh(mesh.get());
  ASSERT_EQ(collider->triangleCount(), 3000);

  std::vector<Vector3> world;
  // The reference works in world space, so the vertices are transformed first; its distances then
  // compare directly with those of the physics query.
  for (const Vector3& v : verts) world.push_back(go->transform()->TransformPoint(v));
  int hits = 0;
  for (int r = 0; r < 400; ++r) {
    Vector3 origin(unit(rng) * 8, unit(rng) * 8, -12);
    Vector3 towards(unit(rng) * 3, unit(rng) * 3, unit(rng) * 3);
    Ray ray(origin, towards - origin);
    double tRef = 0;
    int triRef = -1;
    // ray.direction is passed, not the vector it was built from, because the reference distance
    // needs unit length.
    bool expected = BruteForce(world, idx, origin, ray.direction, &tRef, &triRef);
    RaycastHit hit;
    bool got = Physics::Raycast(ray, &hit);
    ASSERT_EQ(got, expected) << "ray " << r;
    if (!got) continue;
    ++hits;
    EXPECT_NEAR(hit.distance, tRef, 1e-3) << "ray " << r;
    // Distances that agree to within 1e-5 are accepted without comparing triangle numbers, as
    // overlapping triangles may lie equally near. A wider gap, up to the 1e-3 allowed above, must
    // come from the same triangle.
    if (std::fabs(hit.distance - tRef) < 1e-5) continue;
    EXPECT_EQ(hit.triangleIndex, triRef) << "ray " << r;
  }
  // Guards against a run in which both sides agree merely because the rays miss.
  EXPECT_GT(hits, 200);
}

TEST(MeshCollider, ReBakedMeshReassigned) {
  TestWorld w;
  std::unique_ptr<Mesh> source = UvQuad();
  // The shape moves each corner by 2 along z, so with the object at z = 5 a weight of 100 puts the
  // surface at 7 and a weight of 50 at 6.
  ASSERT_TRUE(source->AddBlendShape("Push", {{0, 0, 2}, {0, 0, 2}, {0, 0, 2}, {0, 0, 2}}));
  GameObject* go = w.Object("Garment");
  go->transform()->SetPosition({0, 0, 5});
  auto* skin = go->AddComponent<SkinnedMeshRenderer>();
  skin->SetSharedMesh(source.get());
  auto baked = std::make_unique<Mesh>();
  skin->BakeMesh(baked.get());
  MeshCollider* collider = go->AddComponent<MeshCollider>();
  collider->SetSharedMesh(baked.get());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.5f, -0.25f, 0}, {0, 0, 1}), &hit));
  EXPECT_NEAR(hit.distance, 5, 1e-5f);

  skin->SetBlendShapeWeight(0, 100);
  skin->BakeMesh(baked.get());
  // The pointer is the same as before, so the collider must not take the call as a no-op and keep
  // the old triangles.
  collider->SetSharedMesh(baked.get());
  ASSERT_TRUE(Physics::Raycast(Ray({0.5f, -0.25f, 0}, {0, 0, 1}), &hit));
  EXPECT_NEAR(hit.distance, 7, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
  EXPECT_EQ(hit.triangleIndex, 1);

  // A mesh changed in place is picked up at the next query too.
  skin->SetBlendShapeWeight(0, 50);
  skin->BakeMesh(baked.get());
  ASSERT_TRUE(Physics::Raycast(Ray({0.5f, -0.25f, 0}, {0, 0, 1}), &hit));
  EXPECT_NEAR(hit.distance, 6, 1e-5f);

  // Another mesh entirely.
  std::unique_ptr<Mesh> small = UvQuad();
  // The quad shrinks to 0.1 each way: the old ray at x = 0.5 now passes beside it, while the one
  // at 0.05 hits.
  small->SetVertices({{-0.1f, -0.1f, 0}, {-0.1f, 0.1f, 0}, {0.1f, 0.1f, 0}, {0.1f, -0.1f, 0}});
  collider->SetSharedMesh(small.get());
  EXPECT_FALSE(Physics::Raycast(Ray({0.5f, -0.25f, 0}, {0, 0, 1}), &hit));
  EXPECT_TRUE(Physics::Raycast(Ray({0.05f, -0.02f, 0}, {0, 0, 1}), &hit));
}

TEST(MeshCollider, MissingOrBrokenMeshes) {
  TestWorld w;
  const Ray ray({0.5f, -0.25f, 0}, {0, 0, 1});
  std::unique_ptr<Mesh> mesh = UvQuad();
  MeshCollider* collider = QuadCollider(w, mesh.get(), {0, 0, 5});
  ASSERT_TRUE(Physics::Raycast(ray));

  collider->SetSharedMesh(nullptr);
  EXPECT_FALSE(Physics::Raycast(ray));
  EXPECT_EQ(collider->triangleCount(), 0);

  // A run-time mesh released under the collider.
  Mesh* kept = RuntimeAssets::Keep(UvQuad());
  collider->SetSharedMesh(kept);
  ASSERT_TRUE(Physics::Raycast(ray));
  // After this call kept must not be used; the collider notices the release by itself and reads
  // null.
  ASSERT_TRUE(RuntimeAssets::Release(kept));
  EXPECT_EQ(collider->sharedMesh(), nullptr);
  EXPECT_FALSE(Physics::Raycast(ray));

  // Vertex 3 dropped: triangle 1 points past the end and is left out; triangle 0 keeps its number.
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
  collider->SetSharedMesh(mesh.get());
  EXPECT_EQ(collider->triangleCount(), 1);
  // This ray is aimed at triangle 1, the one left out.
  EXPECT_FALSE(Physics::Raycast(ray));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({-0.5f, 0.5f, 0}, {0, 0, 1}), &hit));
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_EQ(hit.textureCoord, Vector2::zero());  // the uv went with the vertex count
}

TEST(MeshCollider, TakesTheMeshFilterMeshAndHasBounds) {
  TestWorld w;
  std::unique_ptr<Mesh> mesh = UvQuad();
  GameObject* go = w.Object("Prop");
  go->transform()->SetPosition({0, 0, 5});
  go->transform()->SetLocalScale({2, 3, 1});
  // The filter has its mesh before the collider is added, and the collider takes it over without a
  // call to SetSharedMesh.
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh.get());
  MeshCollider* collider = go->AddComponent<MeshCollider>();
  EXPECT_EQ(collider->sharedMesh(), mesh.get());
  Bounds b = collider->bounds();
  EXPECT_TRUE(Near(b.center, Vector3(0, 0, 5), 1e-5f));
  EXPECT_TRUE(Near(b.extents, Vector3(2, 3, 0), 1e-5f));

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({1.5f, -2.5f, 0}, {0, 0, 1}), &hit));
  EXPECT_EQ(hit.collider.get(), collider);
  // World (1.5, -2.5) divided by the scale (2, 3) is local (0.75, -0.833). Adding 1 and halving
  // gives 0.875 and 1/12.
  EXPECT_TRUE(Near(hit.textureCoord, {0.875f, 1.0f / 12.0f}, 1e-5f));

  go->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Ray({1.5f, -2.5f, 0}, {0, 0, 1})));
}
