/*
 * Exercises Mesh on a four-vertex quad: how index lists, blend shapes and per-vertex arrays are
 * set, read back and refused, and how long copies live. Tests build their own quad through Quad(),
 * so a change made in one cannot reach another. Where a refusal is logged or a copy is tied to a
 * scene, the test first makes a TestWorld and inspects its log or unloads its scene. Instantiated
 * copies are kept by RuntimeAssets and watched through Ref handles, since a raw pointer cannot
 * tell whether its mesh still exists.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/RuntimeAssets.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A unit quad in the xy plane facing the camera (-z), two sub-meshes of one triangle each.
std::unique_ptr<Mesh> Quad() {
  auto m = std::make_unique<Mesh>();
  m->SetName("Quad");
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->SetTriangles({0, 1, 2}, 0);
  m->SetTriangles({0, 2, 3}, 1);
  return m;
}

}  // namespace

TEST(Mesh, TrianglesPerSubMeshAndConcatenated) {
  auto m = Quad();
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // Sub-mesh 0 fills the first three entries of the joined list, so sub-mesh 1 starts at 3.
  EXPECT_EQ(m->GetIndexStart(1), 3);
  EXPECT_EQ(m->GetIndexCount(1), 3);
  EXPECT_TRUE(m->GetTriangles(5).empty());
  // Setting the whole array leaves one sub-mesh.
  EXPECT_TRUE(m->SetTriangles(std::vector<int>{0, 2, 3}));
  EXPECT_EQ(m->subMeshCount(), 1);
  EXPECT_EQ(m->triangleIndexCount(), 3);
}

TEST(Mesh, RefusesBadTriangleLists) {
  auto m = Quad();
  // In order: a length that is not a multiple of three, an index one past the last of the four
  // vertices, a negative index, a negative sub-mesh.
  struct Case {
    std::vector<int> indices;
    int subMesh;
  } cases[] = {{{0, 1}, 0}, {{0, 1, 4}, 0}, {{0, -1, 2}, 1}, {{0, 1, 2}, -1}};
  for (const Case& c : cases) {
    EXPECT_FALSE(m->SetTriangles(c.indices, c.subMesh));
    // A refusal must leave the earlier lists whole, not half replaced.
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  }
  EXPECT_TRUE(m->Validate().empty());
}

TEST(Mesh, CloneIsADeepCopy) {
  auto m = Quad();
  m->AddBlendShape("Lift", std::vector<Vector3>(4, {0, 1, 0}));
  auto copy = m->Clone();
  EXPECT_EQ(copy->name(), "Quad");
  // Cutting a triangle out of the copy (as a body cut does) leaves the original whole.
  std::vector<int> all = copy->triangles();
  // The joined list {0, 1, 2, 0, 2, 3} loses its first triangle; setting the remaining {0, 2, 3}
  // also folds the copy into one sub-mesh.
  all.erase(all.begin(), all.begin() + 3);
  ASSERT_TRUE(copy->SetTriangles(all));
  copy->SetVertices({{5, 5, 5}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  EXPECT_EQ(m->triangleIndexCount(), 6);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->vertices()[0], Vector3(0, 0, 0));
  EXPECT_EQ(copy->GetBlendShapeIndex("Lift"), 0);
  EXPECT_EQ(copy->uv().size(), 4u);
}

TEST(Mesh, BlendShapesByIndexAndName) {
  auto m = Quad();
  EXPECT_TRUE(m->AddBlendShape("Misplaced", std::vector<Vector3>(4, {0, 0, 1})));
  EXPECT_TRUE(m->AddBlendShape("Feets", std::vector<Vector3>(4, {1, 0, 0})));
  EXPECT_TRUE(m->AddBlendShape("Feets", std::vector<Vector3>(4, {2, 0, 0})));
  EXPECT_EQ(m->blendShapeCount(), 3);
  EXPECT_EQ(m->GetBlendShapeIndex("Feets"), 1);  // the first match
  EXPECT_EQ(m->GetBlendShapeIndex("Nope"), -1);
  EXPECT_EQ(m->GetBlendShapeName(0), "Misplaced");
  EXPECT_EQ(m->GetBlendShapeName(9), "");
  EXPECT_EQ(m->GetBlendShape(-1), nullptr);
}

TEST(Mesh, ShapeWithTheWrongLengthIsRefusedWithAnError) {
  atelier::test::TestWorld w;
  auto m = Quad();
  EXPECT_FALSE(m->AddBlendShape("Short", std::vector<Vector3>(3)));
  EXPECT_EQ(m->blendShapeCount(), 0);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "blend shape 'Short'"));
}

TEST(Mesh, RecalculateNormalsFacesClockwiseFrontsAndBoundsEncloseVertices) {
  auto m = Quad();
  // For triangle 0, 1, 2 the edges from vertex 0 are (0, 1, 0) and (1, 1, 0); their cross product
  // is (0, 0, -1).
  m->RecalculateNormals();
  // Clockwise as seen from the camera at -z: the normals point back at it.
  for (const Vector3& n : m->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
  m->RecalculateBounds();
  EXPECT_EQ(m->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(m->bounds().max(), Vector3(1, 1, 0));
}

TEST(Mesh, PerVertexArraysMustMatchTheVertices) {
  auto m = Quad();
  EXPECT_FALSE(m->SetNormals(std::vector<Vector3>(3)));
  EXPECT_FALSE(m->SetUV(std::vector<Vector2>(5)));
  EXPECT_FALSE(m->SetBoneWeights(std::vector<BoneWeight>(2)));
  // Weights are normalised to sum to 1.
  BoneWeight w;
  // Weights 2 and 2 come back as 0.5 each. They are accepted before bind poses exist, so it is
  // Validate that reports the gap until both poses are set.
  w.boneIndex[0] = 0;
  w.weight[0] = 2;
  w.boneIndex[1] = 1;
  w.weight[1] = 2;
  ASSERT_TRUE(m->SetBoneWeights(std::vector<BoneWeight>(4, w)));
  EXPECT_FLOAT_EQ(m->boneWeights()[0].weight[0], 0.5f);
  EXPECT_FALSE(m->Validate().empty());  // bone 1 without a bind pose
  m->SetBindposes({Matrix4x4::identity(), Matrix4x4::identity()});
  EXPECT_TRUE(m->Validate().empty());
  EXPECT_TRUE(m->isSkinned());
}

TEST(Mesh, InstantiatedCopiesGoWithTheirScene) {
  atelier::test::TestWorld w;
  auto original = Quad();
  Mesh* copy = Mesh::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Quad(Clone)");
  EXPECT_TRUE(RuntimeAssets::IsKept(copy));
  Ref<Mesh> handle(copy);
  // Unloading destroys the copy, so from here on only the handle may be asked about it.
  w.engine().UnloadScene(w.scene());
  EXPECT_FALSE(handle);
  EXPECT_EQ(RuntimeAssets::keptCount(), 0);
}

TEST(Mesh, ReleasedCopyReadsNull) {
  atelier::test::TestWorld w;
  auto original = Quad();
  Ref<Mesh> handle(Mesh::Instantiate(*original));
  EXPECT_TRUE(RuntimeAssets::Release(handle.get()));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(RuntimeAssets::Release(original.get()));  // not kept there
}
