// The skinned renderer: blend shapes by weight, skinning by bones, the bake and its reuse of the
// output, the per-vertex query against the bake, and when the draw mesh is baked again.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/Near.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::Near;

namespace {

// Absolute tolerance for results worked out by hand, where float rounding may differ in the last
// digits. Tests that need identical results use SameBits instead.
constexpr float kTol = 1e-5f;

// Three vertices on the x axis; "Up" lifts vertex 0, "Forward" pushes vertices 0 and 2 along z.
std::unique_ptr<Mesh> ShapedMesh() {
  // "Up" carries a normal delta for vertex 0 and "Forward" carries none, so a change of normals
  // can only come from "Up". Vertex 1 is moved by neither shape and serves as the fixed point in
  // the tests below.
  auto m = std::make_unique<Mesh>();
  m->SetName("Garment");
  m->SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  m->SetTriangles({0, 1, 2}, 0);
  m->AddBlendShape("Up", {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0.5f, 0}, {0, 0, 0}, {0, 0, 0}});
  m->AddBlendShape("Forward", {{0, 0, 2}, {0, 0, 0}, {0, 0, 4}});
  m->RecalculateBounds();
  return m;
}

}  // namespace

TEST(SkinnedMeshRenderer, BakeScalesEachShapeByItsWeight) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object("Garment")->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  Mesh out;
  // Expected results follow base + delta * weight / 100, summed over the shapes. With up 100 and
  // forward 50, vertex 0 is (0, 0, 0) + (0, 1, 0) + (0, 0, 2) * 0.5 = (0, 1, 1), and vertex 2 is
  // (2, 0, 0) + (0, 0, 4) * 0.5 = (2, 0, 2). Normals add up the same way and are not brought back
  // to unit length: (0, 0, -1) + (0, 0.5, 0) stays (0, 0.5, -1).
  struct Case {
    float up, forward;
    Vector3 v0, v2, n0;
  } cases[] = {
      {0, 0, {0, 0, 0}, {2, 0, 0}, {0, 0, -1}},
      {50, 0, {0, 0.5f, 0}, {2, 0, 0}, {0, 0.25f, -1}},
      {100, 0, {0, 1, 0}, {2, 0, 0}, {0, 0.5f, -1}},
      {100, 50, {0, 1, 1}, {2, 0, 2}, {0, 0.5f, -1}},
      {0, 100, {0, 0, 2}, {2, 0, 4}, {0, 0, -1}},
  };
  // The same output mesh takes every bake in turn, so a case also fails if something of the
  // previous one is left in it.
  for (const Case& c : cases) {
    r->SetBlendShapeWeight(0, c.up);
    r->SetBlendShapeWeight(1, c.forward);
    r->BakeMesh(&out);
    std::string what = "up " + std::to_string(c.up) + " forward " + std::to_string(c.forward);
    ASSERT_EQ(out.vertexCount(), 3);
    EXPECT_TRUE(Near(out.vertices()[0], c.v0, kTol)) << what;
    EXPECT_TRUE(Near(out.vertices()[1], {1, 0, 0}, kTol)) << what;
    EXPECT_TRUE(Near(out.vertices()[2], c.v2, kTol)) << what;
    EXPECT_TRUE(Near(out.normals()[0], c.n0, kTol)) << what;
  }
  // The shared mesh is never touched, and the output carries its triangles but no shapes.
  EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, 0));
  EXPECT_EQ(out.triangles(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(out.blendShapeCount(), 0);
  EXPECT_EQ(out.bounds().max(), Vector3(2, 0, 4));  // of the last bake
}

TEST(SkinnedMeshRenderer, ShapeByNameDrivesTheSameWeight) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object()->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  int index = r->sharedMesh()->GetBlendShapeIndex("Forward");
  ASSERT_EQ(index, 1);
  r->SetBlendShapeWeight(index, 25);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 25);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 0);
  Mesh out;
  r->BakeMesh(&out);
  // Vertex 2 moves by a quarter of its delta (0, 0, 4), which puts it at z = 1.
  EXPECT_TRUE(Near(out.vertices()[2], {2, 0, 1}, kTol));
}

TEST(SkinnedMeshRenderer, ShapeIndexOutOfRangeIsAnErrorAndChangesNothing) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object("Hair")->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  // The mesh has shapes 0 and 1, so 2 is the first index past the end. The two sets here and the
  // read of 7 below log one error each, which makes the count of 3; the read still returns 0.
  r->SetBlendShapeWeight(2, 100);
  r->SetBlendShapeWeight(-1, 100);
  EXPECT_EQ(r->GetBlendShapeWeight(7), 0.0f);
  EXPECT_EQ(w.log().Count(LogLevel::Error, "no blend shape"), 3);
  EXPECT_TRUE(w.log().Has("'Hair'"));
  Mesh out;
  r->BakeMesh(&out);
  EXPECT_EQ(out.vertices()[0], Vector3(0, 0, 0));
}

TEST(SkinnedMeshRenderer, WeightsOverOneHundredApplyAsTheyAre) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object()->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  r->SetBlendShapeWeight(0, 106.5f);  // a head animation may overshoot by a frame's step
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 106.5f);
  Mesh out;
  r->BakeMesh(&out);
  // The weight is not clamped to 100: 106.5 / 100 * 1 = 1.065.
  EXPECT_TRUE(Near(out.vertices()[0], {0, 1.065f, 0}, kTol));
}

TEST(SkinnedMeshRenderer, BakeReusesTheOutputArrays) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object()->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  Mesh out;
  r->BakeMesh(&out);
  // Equal data pointers after the second bake show that the arrays were refilled in place and not
  // allocated again. The weight changes in between, so the bake has new positions to write.
  const Vector3* vertices = out.vertices().data();
  const Vector3* normals = out.normals().data();
  const int* triangles = out.GetTriangles(0).data();
  r->SetBlendShapeWeight(0, 80);
  r->BakeMesh(&out);
  EXPECT_EQ(out.vertices().data(), vertices);
  EXPECT_EQ(out.normals().data(), normals);
  EXPECT_EQ(out.GetTriangles(0).data(), triangles);
  // A change of the source topology reaches the output.
  mesh->SetTriangles({2, 1, 0}, 0);
  r->BakeMesh(&out);
  EXPECT_EQ(out.triangles(), (std::vector<int>{2, 1, 0}));
}

TEST(SkinnedMeshRenderer, BakeIntoItsOwnMeshIsRefused) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object()->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  // With "Up" at 100 a bake that went through would put vertex 0 at (0, 1, 0); finding it still at
  // the origin shows that nothing was written to the mesh.
  r->SetBlendShapeWeight(0, 100);
  r->BakeMesh(mesh.get());
  EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, 0));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "BakeMesh into its own shared mesh"));
}

TEST(SkinnedMeshRenderer, FewerShapesOnANewMeshDropTheExtraWeights) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object()->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  r->SetBlendShapeWeight(0, 30);
  r->SetBlendShapeWeight(1, 60);
  auto other = ShapedMesh();
  other->ClearBlendShapes();
  other->AddBlendShape("Only", std::vector<Vector3>(3, {1, 0, 0}));
  // Weights belong to shape indices, not names: the 30 set for "Up" now drives "Only", the new
  // shape 0, while the 60 at index 1 has no shape left and goes.
  r->SetSharedMesh(other.get());
  EXPECT_EQ(r->blendShapeCount(), 1);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 30);
}

// Skinning: a renderer at (0, 0, 5) with two bones, A at its origin and B one unit along x.
class Skinning : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = world_.Object("Rig");
    // The renderer stands away from the world origin so that mixing up world space and renderer
    // space gives visibly wrong numbers.
    rig_->transform()->SetPosition({0, 0, 5});
    boneA_ = GameObject::Create("A", rig_->transform())->transform();
    boneB_ = GameObject::Create("B", boneA_)->transform();
    boneB_->SetLocalPosition({1, 0, 0});

    mesh_ = std::make_unique<Mesh>();
    mesh_->SetVertices({{2, 0, 0}, {1.5f, 0, 0}, {0, 1, 0}});
    mesh_->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    mesh_->SetTriangles({0, 1, 2}, 0);
    mesh_->AddBlendShape("Lift", {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}});
    // One vertex for each kind of binding: vertex 0 wholly on B, vertex 1 half on each bone,
    // vertex 2 wholly on A. `onA` sets no index and relies on the default slot naming bone 0.
    BoneWeight onB, half, onA;
    onB.boneIndex[0] = 1;
    onB.weight[0] = 1;
    half.boneIndex[0] = 0;
    half.weight[0] = 0.5f;
    half.boneIndex[1] = 1;
    half.weight[1] = 0.5f;
    onA.weight[0] = 1;
    mesh_->SetBoneWeights({onB, half, onA});
    // Bind poses: each bone's world-to-local at bind time, times the renderer's local-to-world.
    Matrix4x4 rendererToWorld = rig_->transform()->localToWorldMatrix();
    // These must be taken while the bones still stand in their bind pose; the tests move them only
    // after SetUp. For B the product takes vertex 0 from (2, 0, 0) in the renderer's space through
    // world (2, 0, 5) to (1, 0, 0) in B's space. The order of the poses is the order of the bone
    // indices in the weights.
    mesh_->SetBindposes({boneA_->worldToLocalMatrix() * rendererToWorld, boneB_->worldToLocalMatrix() * rendererToWorld});
    mesh_->SetBoneNames({"A", "B"});

    renderer_ = rig_->AddComponent<SkinnedMeshRenderer>();
    renderer_->SetSharedMesh(mesh_.get());
  }

  atelier::test::TestWorld world_;
  GameObject* rig_ = nullptr;
  Transform* boneA_ = nullptr;
  Transform* boneB_ = nullptr;
  std::unique_ptr<Mesh> mesh_;
  SkinnedMeshRenderer* renderer_ = nullptr;
};

TEST_F(Skinning, BindPoseLeavesTheMeshAsItIs) {
  // The mesh's bone names are looked up under the given root, and the result is the number of
  // bones found. With bones still in their bind pose, each bone's matrix cancels its bind pose and
  // the vertices come out where they started.
  EXPECT_EQ(renderer_->BindBonesByName(rig_->transform()), 2);
  Mesh out;
  renderer_->BakeMesh(&out);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Near(out.vertices()[i], mesh_->vertices()[i], kTol));
}

TEST_F(Skinning, RotatedBoneCarriesItsVerticesAndBlendsShared) {
  renderer_->SetBones(std::vector<Transform*>{boneA_, boneB_});
  // Vertex 0 lies at (1, 0, 0) in B's space, turns to (0, 0, -1) and, with B at x = 1, lands on
  // (1, 0, -1). Vertex 1 would go to (1, 0, -0.5) with B and stay at (1.5, 0, 0) with A; the
  // half-and-half mean is (1.25, 0, -0.25).
  boneB_->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // +x turns to -z
  Mesh out;
  renderer_->BakeMesh(&out);
  EXPECT_TRUE(Near(out.vertices()[0], {1, 0, -1}, kTol)) << "fully on B";
  EXPECT_TRUE(Near(out.vertices()[1], {1.25f, 0, -0.25f}, kTol)) << "half A, half B";
  EXPECT_TRUE(Near(out.vertices()[2], {0, 1, 0}, kTol)) << "on A";
  EXPECT_TRUE(Near(out.normals()[0], {0, 0, -1}, kTol)) << "normal turned with B";
  // In world space the renderer's own pose comes on top.
  EXPECT_TRUE(Near(rig_->transform()->TransformPoint(out.vertices()[0]), {1, 0, 4}, kTol));
}

TEST_F(Skinning, ShapesApplyBeforeSkinning) {
  renderer_->SetBones(std::vector<Transform*>{boneA_, boneB_});
  boneB_->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  renderer_->SetBlendShapeWeight(0, 100);
  Mesh out;
  renderer_->BakeMesh(&out);
  EXPECT_TRUE(Near(out.vertices()[0], {1, 1, -1}, kTol));
}

TEST_F(Skinning, MovingTheParentBoneMovesTheChain) {
  renderer_->SetBones(std::vector<Transform*>{boneA_, boneB_});
  // B is a child of A and rises with it, so vertex 0 moves by 2 although it has no weight on A.
  boneA_->SetLocalPosition({0, 2, 0});
  Mesh out;
  renderer_->BakeMesh(&out);
  EXPECT_TRUE(Near(out.vertices()[0], {2, 2, 0}, kTol));
  EXPECT_TRUE(Near(out.vertices()[2], {0, 3, 0}, kTol));
}

TEST_F(Skinning, AMissingBoneLeavesItsShareUnskinned) {
  // The null keeps its place in the list so that the indices of other bones do not shift. Vertex 1
  // has half its weight on A, which lifts it to y = 2, and half on the missing bone, which counts
  // as unmoved at y = 0; the mix is y = 1.
  renderer_->SetBones(std::vector<Transform*>{boneA_, nullptr});
  boneA_->SetLocalPosition({0, 2, 0});
  Mesh out;
  renderer_->BakeMesh(&out);
  EXPECT_TRUE(Near(out.vertices()[0], {2, 0, 0}, kTol));      // only on the missing bone
  EXPECT_TRUE(Near(out.vertices()[1], {1.5f, 1, 0}, kTol));   // half moved
}

// A bake of a large mesh (several blocks of vertices, runs crossing block edges, dense, scattered
// and empty shapes, skinning) matches the plain formula vertex by vertex.
TEST(SkinnedMeshRenderer, LargeBakeMatchesThePlainFormula) {
  atelier::test::TestWorld w;
  constexpr int n = 5000;
  // A fixed seed gives the same mesh on every run, so a failing vertex can be found again.
  // Unsigned arithmetic wraps by definition, and `seed >> 8` leaves 24 bits, which a float holds
  // exactly; dividing by 2^24 and subtracting 0.5 gives values from -0.5 up to but not including
  // 0.5.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
  };
  std::vector<Vector3> v(n), nr(n);
  for (int i = 0; i < n; ++i) {
    v[static_cast<size_t>(i)] = {next(), next(), next()};
    nr[static_cast<size_t>(i)] = {next(), next(), next()};
  }
  auto mesh = std::make_unique<Mesh>();
  mesh->SetVertices(v);
  mesh->SetNormals(nr);
  // Builds the deltas of one shape: vertices for which `moves` is false keep a zero delta, and
  // `dn` stays empty for a shape without normals, which the formula below tests for. The calls
  // share the random sequence, so adding or reordering shapes changes the data of those after it.
  auto shape = [&](auto moves, bool withNormals) {
    std::vector<Vector3> dv(n), dn;
    if (withNormals) dn.resize(n);
    for (int i = 0; i < n; ++i)
      if (moves(i)) {
        dv[static_cast<size_t>(i)] = {next(), next(), next()};
        if (withNormals) dn[static_cast<size_t>(i)] = {next(), next(), next()};
      }
    return std::pair{dv, dn};
  };
  std::vector<std::pair<std::vector<Vector3>, std::vector<Vector3>>> shapes = {
      shape([](int) { return true; }, true),                              // everything
      shape([](int i) { return i >= 1000 && i < 3500; }, true),           // a region over blocks
      shape([](int i) { return i % 37 == 0; }, false),                   // scattered, no normals
      shape([](int i) { return i >= 4090 && i < 4100; }, true),           // across a block edge
      shape([](int) { return false; }, false),                           // moves nothing
      shape([](int i) { return (i >= 10 && i < 20) || (i >= 25 && i < 2100); }, true),  // two runs
  };
  for (size_t s = 0; s < shapes.size(); ++s) mesh->AddBlendShape("s" + std::to_string(s), shapes[s].first, shapes[s].second);
  // One weight per shape, in the order above. The negative one subtracts its deltas, so that shape
  // is pushed the opposite way.
  const float weights[] = {35, 100, -20, 70, 100, 12.5f};

  GameObject* go = w.Object("Big");
  go->transform()->SetPosition({1, 2, 3});
  Transform* bone0 = GameObject::Create("b0", go->transform())->transform();
  Transform* bone1 = GameObject::Create("b1", bone0)->transform();
  bone1->SetLocalPosition({0, 0.3f, 0});
  std::vector<BoneWeight> bw(n);
  for (int i = 0; i < n; ++i) {
    // `a` lies in [0, 1), and the second bone gets the rest, so both weights are non-negative and
    // add up to 1.
    float a = next() + 0.5f;
    bw[static_cast<size_t>(i)].boneIndex[0] = 0;
    bw[static_cast<size_t>(i)].weight[0] = a;
    bw[static_cast<size_t>(i)].boneIndex[1] = 1;
    bw[static_cast<size_t>(i)].weight[1] = 1 - a;
  }
  mesh->SetBoneWeights(bw);
  // Bind poses are taken here, before the second pass of the loop below rotates the bones.
  Matrix4x4 rendererToWorld = go->transform()->localToWorldMatrix();
  mesh->SetBindposes({bone0->worldToLocalMatrix() * rendererToWorld, bone1->worldToLocalMatrix() * rendererToWorld});
  auto* r = go->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  for (size_t s = 0; s < shapes.size(); ++s) r->SetBlendShapeWeight(static_cast<int>(s), weights[s]);

  // The unskinned pass has to come first: the mesh already has weights and bind poses, but no
  // bones are bound yet, so only the shapes act. The second pass binds and turns the bones, and
  // they stay bound.
  for (bool skinned : {false, true}) {
    if (skinned) {
      r->SetBones(std::vector<Transform*>{bone0, bone1});
      bone0->SetLocalRotation(Quaternion::Euler(10, 20, 30));
      bone1->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    }
    // Read from right to left: the bind pose takes a point from the renderer's space into the
    // bone's, the bone's current matrix takes it to the world, and `toLocal` brings it back, since
    // a bake is in the renderer's space.
    Matrix4x4 toLocal = go->transform()->worldToLocalMatrix();
    Matrix4x4 m0 = toLocal * bone0->localToWorldMatrix() * mesh->bindposes()[0];
    Matrix4x4 m1 = toLocal * bone1->localToWorldMatrix() * mesh->bindposes()[1];
    Mesh out;
    r->BakeMesh(&out);
    ASSERT_EQ(out.vertexCount(), n);
    Bounds expectedBounds;
    for (int i = 0; i < n; ++i) {
      auto k = static_cast<size_t>(i);
      // Deltas are added first and the sum is skinned afterwards, as the bake does; swapping the
      // two would leave the deltas unturned by the bones.
      Vector3 p = v[k], q = nr[k];
      for (size_t s = 0; s < shapes.size(); ++s) {
        p += shapes[s].first[k] * (weights[s] / 100);
        if (!shapes[s].second.empty()) q += shapes[s].second[k] * (weights[s] / 100);
      }
      if (skinned) {
        // Read from the mesh and not from `bw`, because SetBoneWeights normalises and the stored
        // values may differ in rounding.
        const BoneWeight& b = mesh->boneWeights()[k];
        p = m0.MultiplyPoint3x4(p) * b.weight[0] + m1.MultiplyPoint3x4(p) * b.weight[1];
        // Normals are directions, so the bones' translation is left out. The weighted sum is
        // compared as it is, without scaling it to unit length.
        q = m0.MultiplyVector(q) * b.weight[0] + m1.MultiplyVector(q) * b.weight[1];
      }
      // The box starts at the first vertex; starting from a default box could pull in a point that
      // is not part of the mesh.
      if (i == 0) expectedBounds = Bounds(p, Vector3::zero());
      expectedBounds.Encapsulate(p);
      // A tolerance, not equality: this loop adds the shapes in list order, while the bake may add
      // them in another, and float sums depend on order.
      ASSERT_NEAR(out.vertices()[k].x, p.x, 1e-4f) << "vertex " << i << (skinned ? " skinned" : "");
      ASSERT_NEAR(out.vertices()[k].y, p.y, 1e-4f) << "vertex " << i;
      ASSERT_NEAR(out.vertices()[k].z, p.z, 1e-4f) << "vertex " << i;
      ASSERT_NEAR(out.normals()[k].x, q.x, 1e-4f) << "normal " << i;
      ASSERT_NEAR(out.normals()[k].y, q.y, 1e-4f) << "normal " << i;
      ASSERT_NEAR(out.normals()[k].z, q.z, 1e-4f) << "normal " << i;
    }
    EXPECT_TRUE(Near(out.bounds().min(), expectedBounds.min(), kTol)) << "bounds min";
    EXPECT_TRUE(Near(out.bounds().max(), expectedBounds.max(), kTol)) << "bounds max";
  }
}

// ---------------------------------------------------------------- deformed vertices

namespace {

// Stricter than == on floats: 0 and -0 differ here, and a NaN equals a NaN with the same bits.
// That is what lets the tests claim that two code paths do identical arithmetic.
bool SameBits(Vector3 a, Vector3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// A garment of 2600 vertices (three bake blocks) under a renderer at (1, 2, 3) with three bones.
// Shapes: scattered vertices without normal deltas, one moving everything, a region over two
// blocks, a few around a block edge, one moving nothing, two runs; the bone weights share each
// vertex between two bones, and every seventh vertex gives a quarter to bone 7, which is not there.
class DeformedRig {
 public:
  // With blocks of 1024 vertices this fills two and leaves 552 for a partial third. The shape
  // ranges and the extra entries of Indices() are placed around the edges at 1024 and 2048, so
  // they must be looked at again if this number changes.
  static constexpr int kVertices = 2600;

  // Random normals and normal deltas are drawn even when `withNormals` is false and then dropped.
  // The sequence therefore stays in step, and both kinds of rig have the same positions, shapes
  // and bone weights.
  explicit DeformedRig(bool withNormals = true) {
    unsigned seed = 777;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
    };
    constexpr size_t n = kVertices;
    std::vector<Vector3> v(n), nr(n);
    for (size_t i = 0; i < n; ++i) {
      v[i] = {next(), next(), next()};
      nr[i] = {next(), next(), next()};
    }
    mesh = std::make_unique<Mesh>();
    mesh->SetVertices(v);
    if (withNormals) mesh->SetNormals(nr);
    auto shape = [&](const std::string& name, auto moves, bool normalDeltas) {
      std::vector<Vector3> dv(n), dn;
      if (normalDeltas) dn.resize(n);
      for (size_t i = 0; i < n; ++i)
        if (moves(i)) {
          dv[i] = {next(), next(), next()};
          if (normalDeltas) dn[i] = {next(), next(), next()};
        }
      // A mesh without normals gets no normal deltas either; the empty list stands for none.
      mesh->AddBlendShape(name, dv, withNormals ? dn : std::vector<Vector3>{});
    };
    // Scattered before the shapes that cover whole blocks: the bake adds the covering one first.
    shape("scattered", [](size_t i) { return i % 37 == 0; }, false);
    // The order of these calls fixes the shape indices used by the tests: 0 is "scattered", 1 this
    // one, and 5 "runs".
    shape("all", [](size_t) { return true; }, true);
    shape("region", [](size_t i) { return i >= 700 && i < 2200; }, true);
    shape("edge", [](size_t i) { return i >= 1018 && i < 1030; }, true);
    shape("none", [](size_t) { return false; }, false);
    shape("runs", [](size_t i) { return (i >= 10 && i < 20) || (i >= 25 && i < 2100); }, true);

    root = world.Object("Rig");
    root->transform()->SetPosition({1, 2, 3});
    // b1 hangs below b0, but b2 hangs directly below the root, so turning b0 carries b1 along and
    // leaves b2 alone.
    bone[0] = GameObject::Create("b0", root->transform())->transform();
    bone[1] = GameObject::Create("b1", bone[0])->transform();
    bone[2] = GameObject::Create("b2", root->transform())->transform();
    bone[1]->SetLocalPosition({0, 0.3f, 0});
    bone[2]->SetLocalPosition({0.2f, 0, 0.1f});
    std::vector<BoneWeight> bw(n);
    for (size_t i = 0; i < n; ++i) {
      const float a = next() + 0.5f;
      // Neighbouring vertices use different bone pairs: vertex 4 is on bones 1 and 2, vertex 5 on
      // 2 and 0.
      bw[i].boneIndex[0] = static_cast<int>(i % 3);
      bw[i].weight[0] = a;
      bw[i].boneIndex[1] = static_cast<int>((i + 1) % 3);
      bw[i].weight[1] = 1 - a;
      // The weights of such a vertex add up to 1.25 before normalising, so the share of bone 7
      // ends as 0.25 / 1.25 = 0.2. Only three bones and bind poses exist, which makes this an
      // index past both lists.
      if (i % 7 == 0) {
        bw[i].boneIndex[2] = 7;
        bw[i].weight[2] = 0.25f;
      }
    }
    mesh->SetBoneWeights(bw);
    // Taken with the bones at rest but already offset; Pose() must come later, or there would be
    // no movement relative to the bind pose.
    const Matrix4x4 toWorld = root->transform()->localToWorldMatrix();
    mesh->SetBindposes({bone[0]->worldToLocalMatrix() * toWorld, bone[1]->worldToLocalMatrix() * toWorld,
                        bone[2]->worldToLocalMatrix() * toWorld});
    renderer = root->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh.get());
  }

  // Changes only the bones, not the root, and may be called before or after they are bound, since
  // the renderer reads the transforms when it bakes or is queried.
  void Pose() {
    bone[0]->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    bone[1]->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    bone[2]->SetLocalPosition({0.5f, -0.25f, 0.1f});
  }

  // Every vertex, in an order that jumps between blocks, some twice.
  static std::vector<int> Indices() {
    // 1543 and 2600 have no common factor, so the products modulo 2600 hit each vertex once: 0,
    // 1543, 486, 2029 and so on. The largest product is about four million and fits an int. The
    // seven extra entries repeat the vertices at both sides of the block edges and the last one,
    // 1023 twice.
    std::vector<int> all;
    for (int i = 0; i < kVertices; ++i) all.push_back((i * 1543) % kVertices);
    all.insert(all.end(), {0, 1023, 1024, 2047, 2048, kVertices - 1, 1023});
    return all;
  }

  // Queries every vertex and checks it against a full bake, bit for bit.
  void ExpectQueryEqualsBake(const std::string& what, std::span<const SkinnedMeshRenderer::ShapeWeight> weights = {}) {
    // The bake uses the renderer's own weights, so `weights` must be empty, which queries with
    // those same weights, or repeat values the renderer already has; otherwise the two sides would
    // rightly differ.
    Mesh baked;
    renderer->BakeMesh(&baked);
    const std::vector<int> indices = Indices();
    std::vector<Vector3> positions(indices.size()), normals(indices.size());
    ASSERT_TRUE(renderer->GetDeformedVertices(indices, positions, normals, weights)) << what;
    const bool withNormals = !baked.normals().empty();
    // Counts mismatches so that a broken path reports a handful of vertices and not thousands.
    int wrong = 0;
    for (size_t q = 0; q < indices.size() && wrong < 5; ++q) {
      const auto i = static_cast<size_t>(indices[q]);
      if (!SameBits(positions[q], baked.vertices()[i])) {
        ADD_FAILURE() << what << ": position of vertex " << i;
        ++wrong;
      }
      // For a mesh without normals the query still fills the caller's normal array, with zeros.
      if (!SameBits(normals[q], withNormals ? baked.normals()[i] : Vector3::zero())) {
        ADD_FAILURE() << what << ": normal of vertex " << i;
        ++wrong;
      }
    }
  }

  // The raw pointers below refer to objects made in this world, and the rig deletes none of them.
  // The mesh is the rig's own; the renderer is only handed a pointer to it.
  atelier::test::TestWorld world;
  std::unique_ptr<Mesh> mesh;
  GameObject* root = nullptr;
  Transform* bone[3] = {};
  SkinnedMeshRenderer* renderer = nullptr;
};

}  // namespace

// The query gives exactly the bake's numbers: shapes alone, weights outside 0..100, skinning with
// posed bones, a missing bone, a mesh without normals, bones bound but none posed.
TEST(SkinnedMeshRendererQuery, EveryVertexEqualsTheFullBake) {
  struct Case {
    const char* what;
    bool normals;
    int bones;  // 0: none bound; 3: all; 2: the last one missing
    bool posed;
    float weights[6];
  } cases[] = {
      {"shapes", true, 0, false, {35, 100, -20, 70, 100, 12.5f}},
      {"weights outside 0..100", true, 0, false, {-150, 250, 1e3f, -0.5f, 0, 100.5f}},
      {"no shape weighted", true, 3, true, {0, 0, 0, 0, 0, 0}},
      {"skinned and posed", true, 3, true, {35, 100, -20, 70, 100, 12.5f}},
      {"bind pose", true, 3, false, {0, 60, 0, 30, 0, 0}},
      {"a missing bone", true, 2, true, {35, 0, -20, 70, 0, 12.5f}},
      {"no normals", false, 3, true, {35, 100, -20, 70, 100, 12.5f}},
  };
  // A fresh rig for each case, so that no pose, binding or weight carries over to the next.
  for (const Case& c : cases) {
    DeformedRig rig(c.normals);
    for (int s = 0; s < 6; ++s) rig.renderer->SetBlendShapeWeight(s, c.weights[s]);
    if (c.bones == 3) rig.renderer->SetBones(std::vector<Transform*>{rig.bone[0], rig.bone[1], rig.bone[2]});
    // Besides bone 7, which is past the list, this leaves a null inside it; both kinds of missing
    // bone have to match the bake.
    if (c.bones == 2) rig.renderer->SetBones(std::vector<Transform*>{rig.bone[0], rig.bone[1], nullptr});
    if (c.posed) rig.Pose();
    rig.ExpectQueryEqualsBake(c.what);
  }
}

// Given weights stand in for the renderer's during the query only: the result is the bake after
// setting them, and the renderer's own weights and bake stay as they were.
TEST(SkinnedMeshRendererQuery, GivenWeightsLeaveTheRenderersOwnAlone) {
  using W = SkinnedMeshRenderer::ShapeWeight;
  DeformedRig rig;
  rig.renderer->SetBones(std::vector<Transform*>{rig.bone[0], rig.bone[1], rig.bone[2]});
  rig.Pose();
  // Shapes 0 and 5 start with a weight and 1 without, so the given list can turn one off, turn one
  // on and replace one.
  const float own[6] = {35, 0, -20, 70, 0, 12.5f};
  for (int s = 0; s < 6; ++s) rig.renderer->SetBlendShapeWeight(s, own[s]);
  Mesh before;
  rig.renderer->BakeMesh(&before);

  // A shape turned off, one turned on beyond 100, a shape named twice (the later counts) and one
  // the mesh does not have.
  const W given[] = {{0, 0}, {1, 140}, {5, 80}, {5, -30}, {9, 100}, {-1, 50}};
  const std::vector<int> indices = DeformedRig::Indices();
  std::vector<Vector3> queried(indices.size()), queriedNormals(indices.size());
  ASSERT_TRUE(rig.renderer->GetDeformedVertices(indices, queried, queriedNormals, given));
  // Checked before the setters below run, as they deliberately change these values.
  for (int s = 0; s < 6; ++s) EXPECT_EQ(rig.renderer->GetBlendShapeWeight(s), own[s]) << "shape " << s;
  Mesh after;
  rig.renderer->BakeMesh(&after);
  for (size_t i = 0; i < after.vertices().size(); ++i)
    ASSERT_TRUE(SameBits(after.vertices()[i], before.vertices()[i])) << "vertex " << i;

  // The same state reached through the setters: shape 0 goes from 35 to 0, shape 1 from 0 to 140,
  // and shape 5 takes the later -30 and not 80. Entries 9 and -1 have no counterpart, since the
  // query skips them, and shapes 2 to 4 keep their own weights.
  rig.renderer->SetBlendShapeWeight(0, 0);
  rig.renderer->SetBlendShapeWeight(1, 140);
  rig.renderer->SetBlendShapeWeight(5, -30);
  Mesh expected;
  rig.renderer->BakeMesh(&expected);
  for (size_t q = 0; q < indices.size(); ++q) {
    const auto i = static_cast<size_t>(indices[q]);
    ASSERT_TRUE(SameBits(queried[q], expected.vertices()[i])) << "vertex " << i;
    ASSERT_TRUE(SameBits(queriedNormals[q], expected.normals()[i])) << "normal " << i;
  }
  // Given weights equal to the renderer's own change nothing.
  const W same[] = {{0, 0}, {1, 140}};
  rig.ExpectQueryEqualsBake("the renderer's own weights given", same);
}

TEST(SkinnedMeshRendererQuery, NoMeshOrAnIndexOutsideGivesFalseAndWritesNothing) {
  atelier::test::TestWorld w;
  auto mesh = ShapedMesh();
  auto* r = w.Object()->AddComponent<SkinnedMeshRenderer>();
  // A value no vertex of this mesh can take here, so anything written by a failed call shows up.
  Vector3 p(7, 7, 7);
  EXPECT_FALSE(r->GetDeformedVertex(0, &p)) << "no mesh";
  r->SetSharedMesh(mesh.get());
  r->SetBlendShapeWeight(0, 100);
  // The mesh has three vertices, so 3 is the first index outside. The valid index 0 stands ahead
  // of the bad one: its result would be (0, 1, 0), and finding the 7s there shows that the whole
  // list is checked before anything is written.
  for (int bad : {-1, 3, 1000}) {
    const int indices[] = {0, bad};
    Vector3 out[2] = {{7, 7, 7}, {7, 7, 7}};
    EXPECT_FALSE(r->GetDeformedVertices(indices, out)) << "index " << bad;
    EXPECT_EQ(out[0], Vector3(7, 7, 7)) << "index " << bad;
  }
  EXPECT_EQ(p, Vector3(7, 7, 7));
  ASSERT_TRUE(r->GetDeformedVertex(0, &p));
  EXPECT_TRUE(Near(p, {0, 1, 0}, kTol));
}

// The draw mesh is baked again exactly when something it depends on changed, and always equals
// a fresh bake.
TEST(SkinnedMeshRendererQuery, DrawMeshIsBakedOnlyWhenItsInputsChange) {
  DeformedRig rig;
  SkinnedMeshRenderer* r = rig.renderer;
  r->SetBones(std::vector<Transform*>{rig.bone[0], rig.bone[1], rig.bone[2]});
  r->SetBlendShapeWeight(1, 40);
  // The cases run in order on one rig, each starting from the state the last one left. Setting a
  // weight to its present value is no change, but writing the same normals back to the mesh is.
  // Moving the renderer counts while bones are bound, even though they move with it; once they are
  // unbound, moving it no longer matters.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool rebaked;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a weight set to the value it has", [&] { r->SetBlendShapeWeight(1, 40); }, false},
      {"a weight", [&] { r->SetBlendShapeWeight(3, 25); }, true},
      {"a bone moved", [&] { rig.bone[2]->SetLocalPosition({0, 1, 0}); }, true},
      {"a parent bone turned", [&] { rig.bone[0]->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
      {"the renderer moved", [&] { rig.root->transform()->SetPosition({0, 0, 0}); }, true},
      {"the mesh's vertices", [&] { rig.mesh->SetNormals(rig.mesh->normals()); }, true},
      {"the bones unbound", [&] { r->SetBones(std::vector<Transform*>{}); }, true},
      {"an unskinned renderer moved", [&] { rig.root->transform()->SetPosition({3, 0, 0}); }, false},
  };
  // The first call bakes the starting state, so the "nothing" case measures a repeated call and
  // not the first bake.
  Mesh* drawn = r->GetDrawMesh();
  for (const Case& c : cases) {
    // Read before the change, because a new version number is how the test recognises another
    // bake. The mesh object itself has to stay the same throughout.
    const unsigned version = drawn->version();
    c.change();
    ASSERT_EQ(r->GetDrawMesh(), drawn) << c.what;
    EXPECT_EQ(drawn->version() != version, c.rebaked) << c.what;
    // Baked for the cases without a new version too: there the kept draw mesh must still equal
    // what a bake would give now, which catches a change that was wrongly ignored.
    Mesh fresh;
    r->BakeMesh(&fresh);
    for (size_t i = 0; i < fresh.vertices().size(); ++i)
      ASSERT_TRUE(SameBits(drawn->vertices()[i], fresh.vertices()[i])) << c.what << ", vertex " << i;
  }
}
