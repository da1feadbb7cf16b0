/*
 * Builds small glTF files with rendertest::WriteGltf, loads them through Gltf and checks the
 * resulting Mesh. Garment supplies the good input: the expected numbers in the first tests are its
 * values after the x mirror, the v flip and the merge of its primitives into one vertex list. The
 * two tests on damaged input cut or patch the bytes of a good file, then check the null result and
 * the error text. The last test reaches a mesh through a scene that names it by path, so the
 * content folder has to be filled before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/render/GltfWriter.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using rendertest::GltfFile;
using rendertest::GltfPrimitive;

namespace {

// A garment of two primitives (two material slots), two named morph targets and a two-joint skin.
GltfFile Garment() {
  // Primitive a has three vertices and b four, so b's vertices become 3 to 6 in the loaded mesh.
  // Only a has normals, which covers a file where one primitive lacks that attribute.
  GltfFile f;
  f.meshName = "Skirt";
  GltfPrimitive a;
  a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  a.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  a.uv = {{{0, 0}}, {{1, 0}}, {{0, 1}}};
  a.indices = {0, 1, 2};
  // Vertex 0 is wholly on joint 0, vertex 1 on joint 1, and vertex 2 is shared 0.25 to 0.75; each
  // row of weights sums to 1.
  a.joints = {{{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{0, 1, 0, 0}}};
  a.weights = {{{1, 0, 0, 0}}, {{1, 0, 0, 0}}, {{0.25f, 0.75f, 0, 0}}};
  // The outer list is per target, the inner per vertex: target 0 lifts vertex 2 by 0.5, target 1
  // moves vertex 0 by 1 along x.
  a.targets = {{{0, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}}, {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
  GltfPrimitive b;
  b.positions = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}};
  b.uv = {{{0, 0}}, {{1, 0}}, {{0, 1}}, {{1, 1}}};
  b.indices = {0, 1, 2, 2, 1, 3};
  b.joints = {{{1, 0, 0, 0}}, {{1, 0, 0, 0}}, {{1, 0, 0, 0}}, {{1, 0, 0, 0}}};
  b.weights = {{{1, 0, 0, 0}}, {{1, 0, 0, 0}}, {{1, 0, 0, 0}}, {{1, 0, 0, 0}}};
  // glTF wants the same number of targets in each primitive of a mesh, so b carries a second
  // target although its deltas are zero. The one delta that moves anything is on b's last vertex,
  // number 6 after the merge.
  b.targets = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
  f.primitives = {a, b};
  f.targetNames = {"Misplaced", "Feets"};
  f.jointNames = {"Hips", "Knee"};
  // Hips at the origin, Knee at (0, 1, 0): inverse bind = translation by (0, -1, 0).
  f.inverseBindMatrices = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1}};
  return f;
}

}  // namespace

TEST(Gltf, LoadsPrimitivesAsSlotsWithMirroredXAndFlippedV) {
  atelier::test::TestWorld w;
  for (bool binary : {true, false}) {
    std::string path = w.Path(binary ? "skirt.glb" : "skirt.gltf");
    ASSERT_TRUE(rendertest::WriteGltf(Garment(), path, binary));
    std::string error;
    auto mesh = Gltf::LoadMesh(path, &error);
    ASSERT_NE(mesh, nullptr) << error;
    // The name is that of the file without its extension; the mesh inside the file is called Skirt
    // with a capital.
    EXPECT_EQ(mesh->name(), "skirt");
    EXPECT_TRUE(mesh->Validate().empty()) << mesh->Validate();
    ASSERT_EQ(mesh->vertexCount(), 7);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->vertices()[1], Vector3(-1, 0, 0));
    EXPECT_EQ(mesh->vertices()[6], Vector3(-1, 1, 2));
    EXPECT_EQ(mesh->normals()[0], Vector3(0, 0, 1));
    EXPECT_EQ(mesh->uv()[2], Vector2(0, 0));  // v = 1 at the top of the image is the bottom here
    // Windings reversed with the mirror; the second primitive's indices follow the first's vertices.
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1}));
    // Local {0, 1, 2, 2, 1, 3} becomes {0, 2, 1, 2, 3, 1} by swapping the last two of each
    // triangle, and adding 3 for a's vertices gives these numbers.
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{3, 5, 4, 5, 6, 4}));
    EXPECT_EQ(mesh->bounds().min(), Vector3(-1, 0, 0));
  }
}

TEST(Gltf, MorphTargetsBecomeNamedBlendShapes) {
  atelier::test::TestWorld w;
  ASSERT_TRUE(rendertest::WriteGltf(Garment(), w.Path("skirt.glb")));
  auto mesh = Gltf::LoadMesh(w.Path("skirt.glb"));
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->blendShapeCount(), 2);
  EXPECT_EQ(mesh->GetBlendShapeIndex("Feets"), 1);
  EXPECT_EQ(mesh->GetBlendShapeName(0), "Misplaced");
  const BlendShape* misplaced = mesh->GetBlendShape(0);
  EXPECT_EQ(misplaced->deltaVertices[2], Vector3(0, 0.5f, 0));
  // Deltas are indexed by the merged vertices: a's three come first, so entry 6 is b's vertex 3.
  EXPECT_EQ(misplaced->deltaVertices[6], Vector3(0, 0, 1));
  // A delta is mirrored like a position: (1, 0, 0) in the file turns into (-1, 0, 0).
  EXPECT_EQ(mesh->GetBlendShape(1)->deltaVertices[0], Vector3(-1, 0, 0));
}

TEST(Gltf, SkinGivesWeightsBindPosesAndJointNames) {
  atelier::test::TestWorld w;
  ASSERT_TRUE(rendertest::WriteGltf(Garment(), w.Path("skirt.glb")));
  auto mesh = Gltf::LoadMesh(w.Path("skirt.glb"));
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->isSkinned());
  EXPECT_EQ(mesh->boneNames(), (std::vector<std::string>{"Hips", "Knee"}));
  ASSERT_EQ(mesh->bindposes().size(), 2u);
  EXPECT_EQ(mesh->bindposes()[1].GetPosition(), Vector3(0, -1, 0));
  EXPECT_EQ(mesh->boneWeights()[2].boneIndex[1], 1);
  EXPECT_FLOAT_EQ(mesh->boneWeights()[2].weight[1], 0.75f);

  // Bound by name to a skeleton whose Knee is lifted by one more unit, Knee's vertices follow.
  GameObject* rig = w.Object("Rig");
  Transform* hips = GameObject::Create("Hips", rig->transform())->transform();
  Transform* knee = GameObject::Create("Knee", hips)->transform();
  // The bind pose has Knee at height 1 and the rig puts it at 2, so a vertex fully on Knee rises
  // by 1. Hips stays where it was bound.
  knee->SetLocalPosition({0, 2, 0});
  auto* r = rig->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh.get());
  EXPECT_EQ(r->BindBonesByName(rig->transform()), 2);
  Mesh out;
  r->BakeMesh(&out);
  EXPECT_EQ(out.vertices()[0], Vector3(0, 0, 0));       // on Hips
  EXPECT_EQ(out.vertices()[1], Vector3(-1, 1, 0));      // on Knee
  // Bound at (0, 1, 0), this vertex gets 0.25 * 1 + 0.75 * 2 = 1.75 for y.
  EXPECT_EQ(out.vertices()[2], Vector3(0, 1.75f, 0));   // a quarter Hips, three quarters Knee
  EXPECT_EQ(out.vertices()[3], Vector3(0, 1, 2));       // on Knee
}

TEST(Gltf, BadFilesAreErrorsNotCrashes) {
  atelier::test::TestWorld w;
  std::string good = w.Path("good.glb");
  ASSERT_TRUE(rendertest::WriteGltf(Garment(), good));
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // header.glb keeps 20 bytes, the 12-byte file header and the 8-byte header of the first chunk,
  // with no JSON after them. text.gltf is valid JSON whose POSITION names accessor 7 though the
  // file has no accessors.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty.glb", ""},
      {"garbage.glb", std::string(300, '\x7f')},
      {"cut.glb", bytes.substr(0, bytes.size() / 2)},
      {"header.glb", bytes.substr(0, 20)},
      {"text.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [{\"primitives\": [{\"attributes\": {\"POSITION\": 7}}]}]}"},
      {"nomesh.gltf", "{\"asset\": {\"version\": \"2.0\"}}"},
      // Indices in a signed accessor: -1 is outside the vertices, not a huge index.
      {"signed.gltf", "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":40,\"uri\":\"data:application/octet-stream;base64,"
                      "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA/wABAA==\"}],\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,"
                      "\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":3}],\"accessors\":[{\"bufferView\":0,"
                      "\"componentType\":5126,\"count\":3,\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[1,1,0]},{\"bufferView\":1,"
                      "\"componentType\":5120,\"count\":3,\"type\":\"SCALAR\"}],\"meshes\":[{\"primitives\":[{\"attributes\":"
                      "{\"POSITION\":0},\"indices\":1}]}]}"},
      {"escape.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"buffers\": [{\"uri\": \"../../../../etc/hostname\", \"byteLength\": 4}]}"},
  };
  for (const Case& c : cases) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadMesh opens it.
    std::ofstream(w.Path(c.name), std::ios::binary) << c.content;
    std::string error;
    EXPECT_EQ(Gltf::LoadMesh(w.Path(c.name), &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << c.name << ": " << error;
  }
  // One error per case, no more: a loader that logged the same failure twice would break the
  // count. It is taken before missing.glb is tried, as that load is not in the table.
  EXPECT_EQ(w.log().Count(LogLevel::Error, "Mesh '"), static_cast<int>(std::size(cases)));
  // A buffer outside the file's folder is never read.
  EXPECT_TRUE(w.log().Has("outside the folder of the glTF file")) << w.log().Dump();
  EXPECT_TRUE(w.log().Has("signed.gltf': mesh '0': primitive 0: an index is outside the primitive's vertices")) << w.log().Dump();
  EXPECT_EQ(Gltf::LoadMesh(w.Path("missing.glb")), nullptr);
}

// A damaged .glb names the file and what is wrong: the header, the length or which chunk.
TEST(Gltf, DamagedBinariesSayWhatIsWrong) {
  atelier::test::TestWorld w;
  ASSERT_TRUE(rendertest::WriteGltf(Garment(), w.Path("good.glb")));
  std::ifstream in(w.Path("good.glb"), std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 28u);
  // Takes the string by value and returns the patched copy, so good stays as it is and calls can
  // be nested. The number goes in with its low byte first, as .glb stores it: 0x12345678 becomes
  // 0x78 0x56 0x34 0x12. The four bytes at the offset must already exist.
  auto put32 = [](std::string s, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
    return s;
  };
  // The cast to unsigned char comes first because a plain char may be signed: a byte of 0x80 or
  // more would then widen with its high bits set and spoil the result.
  auto le32 = [&](size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(good[at + i])) << (8 * i);
    return v;
  };
  // Byte 8 holds the total length, 12 the JSON chunk's length, 16 its type, and its data starts at
  // 20.
  const std::uint32_t jsonLength = le32(12);
  const size_t second = 20 + jsonLength;  // where the BIN chunk's header starts
  ASSERT_LT(second + 8, good.size());
  const std::string cut = good.substr(0, good.size() / 2);
  // Each row aims at one particular check. headeronly.glb, emptyjson.glb and binheader.glb are
  // shortened but also get a matching total length at byte 8; with the old length they would count
  // as truncated, like cut.glb, and not reach the check they are meant for.
  struct Case {
    const char* name;
    std::string content;
    std::string says;
  } cases[] = {
      {"empty.glb", "", "the file has 0 bytes, fewer than the 12 of the header"},
      {"garbage.glb", std::string(300, '\x7f'), "the header starts with 0x7f 0x7f 0x7f 0x7f instead of \"glTF\""},
      {"text.glb", "{\"asset\": {\"version\": \"2.0\"}}", "the header starts with \"{\"as\" instead of \"glTF\""},
      {"version.glb", put32(good, 4, 1), "the header gives version 1; only version 2 is read"},
      {"cut.glb", cut, "the header gives a length of " + std::to_string(good.size()) + " bytes, the file has " +
                            std::to_string(cut.size()) + " (truncated)"},
      {"longer.glb", good + "tail", "bytes, the file has " + std::to_string(good.size() + 4)},
      {"headeronly.glb", put32(good.substr(0, 12), 8, 12), "the file has no JSON chunk after its header"},
      {"type.glb", put32(good, 16, 0x12345678u), "the first chunk is of type 0x78 0x56 0x34 0x12, not JSON"},
      {"jsonlength.glb", put32(good, 12, static_cast<std::uint32_t>(good.size())),
       "the first chunk (JSON) gives " + std::to_string(good.size()) + " bytes, only " + std::to_string(good.size() - 20) +
           " follow"},
      {"emptyjson.glb", put32(put32(good.substr(0, 20), 8, 20), 12, 0), "the JSON chunk is empty"},
      {"bintype.glb", put32(good, second + 4, 0x4E4F534Au), "the second chunk is of type \"JSON\", not BIN"},
      {"binlength.glb", put32(good, second, 0xffffffffu), "the second chunk (BIN) gives 4294967295 bytes"},
      {"binheader.glb", put32(good.substr(0, second + 3), 8, static_cast<std::uint32_t>(second + 3)),
       "the second chunk starts at byte " + std::to_string(second) + " but its 8-byte header is cut after 3"},
  };
  for (const Case& c : cases) {
    std::ofstream(w.Path(c.name), std::ios::binary) << c.content;
    std::string error;
    EXPECT_EQ(Gltf::LoadMesh(w.Path(c.name), &error), nullptr) << c.name;
    EXPECT_NE(error.find(std::string("Mesh '") + w.Path(c.name) + "': not a usable glTF binary: "), std::string::npos)
        << c.name << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
  // The same checks for bytes in memory; a good file still loads.
  std::string error;
  std::vector<unsigned char> bytes(good.begin(), good.end());
  EXPECT_EQ(Gltf::LoadMeshesFromMemory(bytes, true, w.Path(""), &error).size(), 1u) << error;
  // The header still gives the old length, one byte more than the data now has.
  bytes.resize(bytes.size() - 1);
  EXPECT_TRUE(Gltf::LoadMeshesFromMemory(bytes, true, w.Path(""), &error).empty());
  EXPECT_NE(error.find("(truncated)"), std::string::npos) << error;
}

TEST(Gltf, ScenesReferToMeshesByPath) {
  atelier::test::TestWorld w;
  scenetest::ContentFolder content(w);
  std::filesystem::create_directories(content.dir() + "/meshes");
  ASSERT_TRUE(rendertest::WriteGltf(Garment(), content.dir() + "/meshes/Skirt.glb"));
  content.Write("data/skirt.asset.json", R"json({"type": "Material", "shader": "Toon",
    "colors": [{"name": "_Color", "value": [1, 0, 0, 1]}]})json");
  Scene* scene = SceneManager::LoadSceneFromJson(R"json({"objects": [
    {"name": "Skirt", "components": [
      {"type": "SkinnedMeshRenderer", "sharedMesh": {"asset": "meshes/Skirt.glb"},
       "materials": [{"asset": "data/skirt.asset.json"}, {"asset": "data/skirt.asset.json"}],
       "blendShapeWeights": [100, 0]}]}]})json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  auto* r = scene->GetRootGameObjects()[0]->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->sharedMesh(), nullptr);
  EXPECT_EQ(r->sharedMesh()->GetBlendShapeIndex("Feets"), 1);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 100);
  EXPECT_EQ(r->materialCount(), 2);
  EXPECT_EQ(r->GetSharedMaterial(1)->color(), Color::red());
  // Asking for the same path returns the scene's own pointer, so the mesh is shared and not loaded
  // a second time.
  EXPECT_EQ(AssetDatabase::Load<Mesh>("meshes/Skirt.glb"), r->sharedMesh());
}
