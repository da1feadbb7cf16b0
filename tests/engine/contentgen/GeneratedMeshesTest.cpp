// The meshes tools/contentgen writes into the build's content folder: each opens as valid glTF,
// carries the primitives, morph target names and skeleton the game relies on, and sits where the
// stage expects it. The generator is also run again to check that it writes the same bytes.
#include <gtest/gtest.h>

#include <tiny_gltf.h>  // reads the files as any glTF tool would

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>  // WEXITSTATUS
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/GltfLoader.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks the files the content generator wrote, both through tinygltf and through the engine's own
// loader. The tables below are the shared reference: kFiles drives the parameterised test, the
// byte comparison and the engine loader test, while kLevelGarments adds the level garments by path
// without extension. Load opens a file as a glTF model, Read turns one of its accessors into a
// typed vector, and the other mesh helpers build on these two. Tests that run the generator again
// write into a temporary folder of their own, compare it with the build's content and then remove
// it. Tests that load engine textures or meshes create a TestWorld first.
const std::string kMeshes = ATELIER_MESHES_DIR;

// The order matters as much as the names: entry i must be joint i of every skin, the vertices'
// joint numbers must stay below this list's size, and the engine's bone list is compared with it
// as a whole.
const std::vector<std::string> kJointNames = {
    "Hips",       "Spine",      "Chest",  "Neck",       "Head",       "UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R",
    "LowerArm.R", "Hand.R",     "UpperLeg.L", "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R"};

// One row of kFiles. Each row becomes a test case of its own and is read again by the byte
// comparison and the engine loader test.
struct Expected {
  std::string file;
  std::vector<std::string> materials;  // one per primitive, in slot order
  // True demands joints, weights and exactly one skin with the full joint list; false demands that
  // the file has no skin at all.
  bool skinned;
  // A prefix, not the full list: a file may carry further targets after these, and an empty list
  // asks for no particular name.
  std::vector<std::string> shapes;  // these names, at these indices
};

const std::vector<std::string> kHeadMaterials = {"Skin", "Lips", "EyeWhite", "Eyebrows", "Mouth"};
const std::vector<std::string> kHeadShapes = {"Blink", "Smile", "Surprise", "Anger", "Sad", "MouthOpen",
                                              "WinkL", "WinkR", "Kiss", "PoseFace", "HappyEyes"};
// The same list GarmentShapes(2) builds, written out for the four garments that lie outside the
// level folders.
const std::vector<std::string> kGarmentShapes = {"Feets", "Misplace0", "TooFar0", "Correct0", "Misplace1",
                                                 "TooFar1", "Correct1", "Size", "SizeTooFar"};

// The levels' own garments (levels/<level>/<role>.glb, each with its _crumple overlay) and how
// many spots each has.
const std::vector<std::pair<std::string, int>> kLevelGarments = {
    {"levels/tutorial-2/top", 0}, {"levels/tutorial-2/skirt", 2}, {"levels/game-1/top", 2},
    {"levels/game-1/skirt", 2},
    {"levels/tutorial-3/top", 0}, {"levels/tutorial-3/skirt", 0}, {"levels/game-2/top", 0},
    {"levels/game-2/trousers", 2}, {"levels/game-3/top", 3},      {"levels/game-3/skirt", 0},
    {"levels/game-4/dress", 3},    {"levels/game-5/top", 3},      {"levels/game-5/skirt", 3},
    {"levels/game-6/top", 0},      {"levels/game-6/trousers", 3}, {"levels/game-7/dress", 4},
    {"levels/game-8/top", 4},      {"levels/game-8/skirt", 3},    {"levels/game-9/dress", 4},
    {"levels/game-10/top", 4},     {"levels/game-10/trousers", 4}, {"levels/bonus-1/top", 3},
    {"levels/bonus-1/skirt", 3},   {"levels/bonus-2/dress", 3},   {"levels/bonus-3/top", 0},
    {"levels/bonus-3/trousers", 3}, {"levels/bonus-4/top", 4},    {"levels/bonus-4/skirt", 4}};

// Feets, then Misplace<i>, TooFar<i>, Correct<i> per spot, then Size and SizeTooFar (second
// shapes of the spots may follow).
std::vector<std::string> GarmentShapes(int spots) {
  // Gives 3 + 3 * spots names. With 3 spots that is 12: Feets at 0, the spots' shapes at 1 to 9,
  // Size at 10 and SizeTooFar at 11, so the place of Size depends on the number of spots.
  std::vector<std::string> names{"Feets"};
  for (int i = 0; i < spots; ++i)
    for (const char* kind : {"Misplace", "TooFar", "Correct"}) names.push_back(kind + std::to_string(i));
  names.push_back("Size");
  names.push_back("SizeTooFar");
  return names;
}

// Must stay below the lists it copies, because globals in one source file are initialised from top
// to bottom. A mesh newly written by the generator needs a row here or in kLevelGarments, or the
// file count in the byte comparison no longer matches.
const std::vector<Expected> kFiles = {
    {"mannequin.glb", {"SkinUpper", "SkinLower"}, true, {"Feets", "SlimTorso", "SlimHips", "SlimLegs"}},
    {"avatar_0_head.glb", kHeadMaterials, true, kHeadShapes},
    {"avatar_1_head.glb", kHeadMaterials, true, kHeadShapes},
    {"avatar_2_head.glb", kHeadMaterials, true, kHeadShapes},
    {"avatar_0_hair.glb", {"Hair"}, true, {}},
    {"avatar_1_hair.glb", {"Hair"}, true, {}},
    {"avatar_2_hair.glb", {"Hair"}, true, {}},
    {"eyes.glb", {"Iris", "Pupil"}, true, {}},
    {"shirt.glb", {"Cloth"}, true, kGarmentShapes},
    {"skirt.glb", {"Cloth"}, true, kGarmentShapes},
    {"trousers.glb", {"Cloth"}, true, kGarmentShapes},
    {"dress.glb", {"Cloth"}, true, kGarmentShapes},
    {"shirt_crumple.glb", {"Crumple"}, true, {}},
    {"skirt_crumple.glb", {"Crumple"}, true, {}},
    {"trousers_crumple.glb", {"Crumple"}, true, {}},
    {"dress_crumple.glb", {"Crumple"}, true, {}},
    {"bag.glb", {"Bag", "BagHandle"}, true, {}},
    {"shoes.glb", {"Shoes", "Sole"}, true, {}},
    {"hat.glb", {"Hat", "HatBand"}, true, {}},
    {"earrings.glb", {"Gold", "Gem"}, true, {}},
    {"beret.glb", {"Felt", "BeretBand"}, true, {}},
    {"necklace.glb", {"Chain", "Pendant"}, true, {}},
    {"stage.glb", {"StageTop", "StageSide"}, false, {}},
    {"curtain.glb", {"CurtainLeft", "CurtainRight"}, false, {"Open"}},
    {"hand_left.glb", {"Skin", "Cuff"}, false, {}},
    {"hand_right.glb", {"Skin", "Cuff"}, false, {}},
    {"pin.glb", {"PinNeedle", "PinHead"}, false, {}},
    {"iron.glb", {"IronSole", "IronBody", "IronHandle"}, false, {}},
    // the meta rooms: the shell and the furniture, main colour then accent
    {"room_shell.glb", {"RoomShellMain", "RoomShellAccent"}, false, {}},
    {"room_rug.glb", {"RugMain", "RugAccent"}, false, {}},
    {"room_sofa.glb", {"SofaMain", "SofaAccent"}, false, {}},
    {"room_armchair.glb", {"ArmchairMain", "ArmchairAccent"}, false, {}},
    {"room_coffee_table.glb", {"CoffeeTableMain", "CoffeeTableAccent"}, false, {}},
    {"room_lamp.glb", {"LampMain", "LampAccent"}, false, {}},
    {"room_plant.glb", {"PlantMain", "PlantAccent"}, false, {}},
    {"room_bookshelf.glb", {"BookshelfMain", "BookshelfAccent"}, false, {}},
    {"room_painting.glb", {"PaintingMain", "PaintingAccent"}, false, {}},
    {"room_bed.glb", {"BedMain", "BedAccent"}, false, {}},
    {"room_wardrobe.glb", {"WardrobeMain", "WardrobeAccent"}, false, {}},
    {"room_mirror.glb", {"MirrorMain", "MirrorAccent"}, false, {}},
    {"room_desk.glb", {"DeskMain", "DeskAccent"}, false, {}},
    {"room_chair.glb", {"ChairMain", "ChairAccent"}, false, {}},
    {"room_stool.glb", {"StoolMain", "StoolAccent"}, false, {}},
    {"room_vase.glb", {"VaseMain", "VaseAccent"}, false, {}},
    {"room_window.glb", {"WindowMain", "WindowAccent"}, false, {}},
    // the worlds' environments, one slot per shared environment material
    {"env_studio.glb", {"EnvGrey", "EnvBlush", "EnvDark", "EnvLight", "EnvWood"}, false, {}},
    {"env_runway.glb", {"EnvDark", "EnvWhite", "EnvLight", "EnvPlum", "EnvShadow", "EnvGrey", "EnvBlush"}, false, {}},
    {"env_garden.glb",
     {"EnvGrass", "EnvStone", "EnvHedge", "EnvLeaf", "EnvWhite", "EnvPink", "EnvYellow", "EnvWood", "EnvWater"},
     false,
     {}},
};

// Three packed floats, 12 bytes, the same layout as one element of a float VEC3 accessor, so Read
// can copy straight into it.
struct V3 {
  float x, y, z;
};

// Follows the accessor to its buffer view and buffer, adds both byte offsets and copies the
// elements in one block. The data must therefore be tightly packed, and T must be a plain type
// with exactly the element's size.
template <typename T>
std::vector<T> Read(const tinygltf::Model& m, int accessor) {
  const tinygltf::Accessor& a = m.accessors[accessor];
  const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
  const unsigned char* p = m.buffers[v.buffer].data.data() + v.byteOffset + a.byteOffset;
  const size_t comps = tinygltf::GetNumComponentsInType(a.type);
  // Component size times component count: a float VEC3 is 4 * 3 = 12 bytes, an unsigned short VEC4
  // is 2 * 4 = 8.
  const size_t size = tinygltf::GetComponentSizeInBytes(a.componentType) * comps;
  EXPECT_EQ(sizeof(T), size) << "accessor " << accessor;
  std::vector<T> out(a.count);
  // On a size mismatch the failure is already recorded and the result keeps its zeroed elements;
  // copying anyway would run past the end of the vector or scramble its values.
  if (sizeof(T) == size) std::memcpy(out.data(), p, a.count * size);
  return out;
}

// Widens 16-bit indices so that callers handle a single type. Anything else is read as 32-bit, and
// Read's size check reports an index type of another width, such as bytes.
std::vector<uint32_t> Indices(const tinygltf::Model& m, int accessor) {
  if (m.accessors[accessor].componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
    std::vector<uint16_t> s = Read<uint16_t>(m, accessor);
    return {s.begin(), s.end()};
  }
  return Read<uint32_t>(m, accessor);
}

// Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. After a
// failure the caller still gets the model, perhaps empty, so it should check the mesh count before
// indexing. A mere loader warning also fails the test.
tinygltf::Model Load(const std::string& file) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  bool ok = loader.LoadBinaryFromFile(&model, &err, &warn, kMeshes + "/" + file);
  EXPECT_TRUE(ok) << file << ": " << err;
  EXPECT_TRUE(warn.empty()) << file << ": " << warn;
  return model;
}

// glTF has no field for the names of morph targets; by convention they sit in the mesh's extras as
// targetNames. Name i belongs to target i of each primitive. A mesh without the entry gives an
// empty list, which is what files without shapes are expected to have.
std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh) {
  std::vector<std::string> names;
  if (!mesh.extras.Has("targetNames")) return names;
  const tinygltf::Value& list = mesh.extras.Get("targetNames");
  for (size_t i = 0; i < list.ArrayLen(); ++i) names.push_back(list.Get(static_cast<int>(i)).Get<std::string>());
  return names;
}

// Bounds of the rest positions over every primitive.
std::array<float, 6> Bounds(const tinygltf::Model& m) {
  // Minimum x, y, z, then maximum x, y, z. The box starts inside out, so the first vertex sets all
  // six values; with no vertices it stays that way.
  std::array<float, 6> b{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
  for (const tinygltf::Primitive& p : m.meshes[0].primitives)
    for (const V3& v : Read<V3>(m, p.attributes.at("POSITION"))) {
      b[0] = std::min(b[0], v.x), b[1] = std::min(b[1], v.y), b[2] = std::min(b[2], v.z);
      b[3] = std::max(b[3], v.x), b[4] = std::max(b[4], v.y), b[5] = std::max(b[5], v.z);
    }
  return b;
}

// Empty on purpose: it only ties the parameter type to the tests. As each file is its own case, a
// failed ASSERT ends the checks of that file and the others still run.
class GeneratedMesh : public ::testing::TestWithParam<Expected> {};

TEST_P(GeneratedMesh, HasTheSlotsShapesAndSkeletonTheGameUses) {
  const Expected& e = GetParam();
  tinygltf::Model m = Load(e.file);
  ASSERT_EQ(m.meshes.size(), 1u) << e.file;
  const tinygltf::Mesh& mesh = m.meshes[0];
  ASSERT_EQ(mesh.primitives.size(), e.materials.size()) << e.file;
  std::vector<std::string> names = TargetNames(mesh);
  // The count is asserted before the names are indexed. Extra targets at the end are allowed, but
  // the expected ones must keep their indices.
  ASSERT_GE(names.size(), e.shapes.size()) << e.file;
  for (size_t i = 0; i < e.shapes.size(); ++i) EXPECT_EQ(names[i], e.shapes[i]) << e.file << " shape " << i;

  // Counted over all the primitives, so the winding check after the loop judges the file as a
  // whole and not slot by slot.
  size_t faces = 0, agreeing = 0;
  for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = mesh.primitives[pi];
    // tinygltf gives -1 for a primitive without a material, which must not reach the lookup in the
    // next line.
    ASSERT_GE(p.material, 0);
    EXPECT_EQ(m.materials[p.material].name, e.materials[pi]) << e.file << " slot " << pi;
    EXPECT_EQ(p.mode, TINYGLTF_MODE_TRIANGLES);
    std::vector<V3> pos = Read<V3>(m, p.attributes.at("POSITION"));
    std::vector<V3> nrm = Read<V3>(m, p.attributes.at("NORMAL"));
    std::vector<std::array<float, 2>> uv = Read<std::array<float, 2>>(m, p.attributes.at("TEXCOORD_0"));
    ASSERT_EQ(nrm.size(), pos.size());
    ASSERT_EQ(uv.size(), pos.size());
    std::vector<uint32_t> idx = Indices(m, p.indices);
    ASSERT_EQ(idx.size() % 3, 0u);
    // Has to come before the winding check, which uses these indices on the positions and normals
    // without testing them again.
    for (uint32_t i : idx) ASSERT_LT(i, pos.size()) << e.file;
    // Counter-clockwise front faces agree with the normals.
    for (size_t t = 0; t < idx.size(); t += 3) {
      const V3 &a = pos[idx[t]], &b = pos[idx[t + 1]], &c = pos[idx[t + 2]];
      V3 u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1), so that triangle faces +z.
      V3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
      const V3 &na = nrm[idx[t]], &nb = nrm[idx[t + 1]], &nc = nrm[idx[t + 2]];
      // The dot product with the sum of the three corner normals. Only its sign is used, so
      // neither vector needs to be normalised.
      float d = n.x * (na.x + nb.x + nc.x) + n.y * (na.y + nb.y + nc.y) + n.z * (na.z + nb.z + nc.z);
      if (n.x == 0 && n.y == 0 && n.z == 0) continue;  // zero area: no side to face
      ++faces;
      if (d > 0) ++agreeing;
    }
    // The names are stored once per mesh but the targets once per primitive. Only if the counts
    // match does an index stand for the same shape in every slot.
    ASSERT_EQ(p.targets.size(), names.size()) << e.file << ": every primitive has every target";
    for (const auto& target : p.targets) {
      // A morph target holds one offset per vertex, so its accessors must be as long as the
      // positions.
      EXPECT_EQ(m.accessors[target.at("POSITION")].count, pos.size());
      EXPECT_EQ(m.accessors[target.at("NORMAL")].count, pos.size());
    }
    if (e.skinned) {
      std::vector<std::array<uint16_t, 4>> joints = Read<std::array<uint16_t, 4>>(m, p.attributes.at("JOINTS_0"));
      std::vector<std::array<float, 4>> weights = Read<std::array<float, 4>>(m, p.attributes.at("WEIGHTS_0"));
      ASSERT_EQ(joints.size(), pos.size());
      for (size_t v = 0; v < weights.size(); ++v) {
        // Skinning blends the joint matrices by these weights; a sum other than 1 would scale the
        // vertex towards or away from the origin.
        float sum = weights[v][0] + weights[v][1] + weights[v][2] + weights[v][3];
        ASSERT_NEAR(sum, 1.0f, 1e-4f) << e.file << " vertex " << v;
        // All four joint numbers are checked, including those whose weight is zero.
        for (int k = 0; k < 4; ++k) ASSERT_LT(joints[v][k], kJointNames.size());
      }
    }
  }
  // Integer arithmetic: for 1000 faces the limit is 970, so at least 971 must agree. A file with
  // no usable face fails as well, since 0 is not greater than 0.
  EXPECT_GT(agreeing, faces * 97 / 100) << e.file << ": " << faces - agreeing << " of " << faces << " faces inside out";

  if (e.skinned) {
    ASSERT_EQ(m.skins.size(), 1u);
    const tinygltf::Skin& skin = m.skins[0];
    ASSERT_EQ(skin.joints.size(), kJointNames.size());
    for (size_t i = 0; i < kJointNames.size(); ++i) EXPECT_EQ(m.nodes[skin.joints[i]].name, kJointNames[i]);
    std::vector<std::array<float, 16>> ibm = Read<std::array<float, 16>>(m, skin.inverseBindMatrices);
    ASSERT_EQ(ibm.size(), kJointNames.size());
    // Each inverse bind matrix undoes its joint's rest position (the sum of translations up the chain).
    for (size_t i = 0; i < kJointNames.size(); ++i) {
      float world[3] = {0, 0, 0};
      // Climbs from the joint to the root. glTF nodes list only their children, so the parent is
      // found by scanning all the nodes, and -1 ends the climb at the root.
      for (int n = skin.joints[i]; n >= 0;) {
        // Adding translations gives the rest position only while no joint on the chain has a rest
        // rotation or scale. Each node on the chain also needs an explicit translation, because
        // tinygltf leaves the vector empty otherwise.
        for (int k = 0; k < 3; ++k) world[k] += static_cast<float>(m.nodes[n].translation[k]);
        int parent = -1;
        for (size_t q = 0; q < m.nodes.size(); ++q)
          for (int c : m.nodes[q].children)
            if (c == n) parent = static_cast<int>(q);
        n = parent;
      }
      // glTF matrices are stored column by column, so elements 12 to 14 are the translation. A
      // joint resting at y = 0.9 needs -0.9 in element 13.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(ibm[i][12 + k], -world[k], 1e-5f) << kJointNames[i];
    }
    // A skin takes effect only through a node that refers to both the mesh and the skin; without
    // one the file would be drawn unskinned.
    bool meshNode = false;
    for (const tinygltf::Node& n : m.nodes) meshNode = meshNode || (n.mesh == 0 && n.skin == 0);
    EXPECT_TRUE(meshNode) << e.file;
  } else {
    EXPECT_TRUE(m.skins.empty());
  }
}

// Every level garment: one skinned Cloth with its spots' shapes, and its overlay.
TEST(GeneratedMeshes, LevelGarmentsHaveTheirSpotsShapesAndOverlay) {
  // A single test covers the whole table, so a failed ASSERT also skips the garments after it.
  for (const auto& [file, spots] : kLevelGarments) {
    tinygltf::Model m = Load(file + ".glb");
    ASSERT_EQ(m.meshes.size(), 1u) << file;
    ASSERT_EQ(m.meshes[0].primitives.size(), 1u) << file;
    EXPECT_EQ(m.materials[m.meshes[0].primitives[0].material].name, "Cloth") << file;
    EXPECT_EQ(m.skins.size(), 1u) << file;
    const std::vector<std::string> expected = GarmentShapes(spots);
    std::vector<std::string> names = TargetNames(m.meshes[0]);
    ASSERT_GE(names.size(), expected.size()) << file;
    // Drops the further shapes a garment may have, so that the lists can be compared whole. The
    // ASSERT before it guarantees that this shortens the list and never pads it with empty names.
    names.resize(expected.size());
    EXPECT_EQ(names, expected) << file;
    // A garment without spots may leave the entry out altogether, so a missing list counts as zero
    // objectives.
    const size_t objectives = m.meshes[0].extras.Has("objectives") ? m.meshes[0].extras.Get("objectives").ArrayLen() : 0;
    EXPECT_EQ(objectives, static_cast<size_t>(spots)) << file;
    tinygltf::Model overlay = Load(file + "_crumple.glb");
    ASSERT_EQ(overlay.meshes.size(), 1u) << file;
    EXPECT_EQ(overlay.materials[overlay.meshes[0].primitives[0].material].name, "Crumple") << file;
    EXPECT_TRUE(TargetNames(overlay.meshes[0]).empty()) << file;
  }
}

// gtest allows only letters, digits and underscores in a case name and advises against
// underscores, so the extension is cut off and each underscore becomes an x: avatar_0_head.glb is
// listed as avatarx0xhead. The resulting names must stay unique.
INSTANTIATE_TEST_SUITE_P(Files, GeneratedMesh, ::testing::ValuesIn(kFiles), [](const auto& p) {
  std::string name = p.param.file.substr(0, p.param.file.find('.'));
  std::replace(name.begin(), name.end(), '_', 'x');
  return name;
});

TEST(GeneratedMeshes, MannequinStandsOnTheFloorFacingTheCamera) {
  // The figure is split over two files, so the floor contact is measured on the body and the
  // height on the head.
  std::array<float, 6> body = Bounds(Load("mannequin.glb"));
  EXPECT_NEAR(body[1], 0.0f, 1e-4f) << "soles on y = 0";
  std::array<float, 6> head = Bounds(Load("avatar_0_head.glb"));
  EXPECT_NEAR(head[4], 1.7f, 0.05f) << "about 1.7 tall";
  // The least and greatest x add up to twice the offset of the centre, so the limit of 0.01 lets
  // the body sit at most 0.005 off.
  EXPECT_LT(std::fabs(body[0] + body[3]), 0.01f) << "centred on x = 0";
  // The face and the toes point at -z, where the camera stands.
  EXPECT_LT(head[2], -0.09f);
  EXPECT_LT(body[2], -0.12f);
  EXPECT_GT(body[5], 0.0f);
}

TEST(GeneratedMeshes, RoomFurnitureStandsOnTheFloorAtTheOrigin) {
  for (const char* file : {"room_rug.glb", "room_sofa.glb", "room_armchair.glb", "room_coffee_table.glb", "room_lamp.glb",
                           "room_plant.glb", "room_bookshelf.glb", "room_bed.glb", "room_wardrobe.glb", "room_mirror.glb",
                           "room_desk.glb", "room_chair.glb", "room_stool.glb", "room_vase.glb"}) {
    std::array<float, 6> b = Bounds(Load(file));
    EXPECT_NEAR(b[1], 0.0f, 1e-4f) << file << ": on y = 0";
    // Again twice the offset of the centre: a piece may lie up to 0.15 to one side, which leaves
    // room for furniture that is not symmetric.
    EXPECT_LT(std::fabs(b[0] + b[3]), 0.3f) << file << ": about x = 0";
  }
  // Wall pieces hang with their back on z = 0, their face towards -z.
  for (const char* file : {"room_painting.glb", "room_window.glb"}) EXPECT_NEAR(Bounds(Load(file))[5], 0.0f, 1e-4f) << file;
}

TEST(GeneratedMeshes, EnvironmentsStandAroundTheStageAndStayCheap) {
  for (const char* file : {"env_studio.glb", "env_runway.glb", "env_garden.glb"}) {
    SCOPED_TRACE(file);
    tinygltf::Model m = Load(file);
    size_t triangles = 0;
    // A vertex passes if any one condition holds: below the floor limit, behind the stage, or far
    // enough to the side. For example (0.5, 0, -2) fails all three, as it would stand between the
    // stage and the camera.
    for (const tinygltf::Primitive& p : m.meshes[0].primitives) {
      triangles += m.accessors[p.indices].count / 3;
      // Above the floor, nothing stands on the stage (radius 1.3) or between it and the camera.
      for (const V3& v : Read<V3>(m, p.attributes.at("POSITION")))
        EXPECT_TRUE(v.y < -0.05f || v.z > 1.3f || std::fabs(v.x) > 1.8f) << v.x << ", " << v.y << ", " << v.z;
    }
    // The lower limit catches an environment that came out nearly empty, the upper one keeps its
    // drawing cost bounded.
    EXPECT_GT(triangles, 300u);
    EXPECT_LT(triangles, 6000u);
    // The floor meets the foot of the stage.
    EXPECT_NEAR(Bounds(m)[1], -0.34f, 1e-4f);
  }
}

TEST(GeneratedMeshes, GarmentObjectivesMoveAlongALine) {
  std::vector<std::pair<std::string, int>> garments = {{"shirt.glb", 2}, {"skirt.glb", 2}, {"trousers.glb", 2}, {"dress.glb", 2}};
  // Garments without spots are left out, because the loop below insists on an objectives entry.
  // The extension is added here since the table stores bare paths.
  for (const auto& [file, spots] : kLevelGarments)
    if (spots > 0) garments.emplace_back(file + ".glb", spots);
  for (const auto& [file, spots] : garments) {
    tinygltf::Model m = Load(file);
    const tinygltf::Mesh& mesh = m.meshes[0];
    ASSERT_TRUE(mesh.extras.Has("objectives")) << file;
    const tinygltf::Value& list = mesh.extras.Get("objectives");
    ASSERT_EQ(list.ArrayLen(), static_cast<size_t>(spots)) << file;
    std::vector<std::string> names = TargetNames(mesh);
    const tinygltf::Primitive& p = mesh.primitives[0];
    for (size_t k = 0; k < list.ArrayLen(); ++k) {
      const tinygltf::Value& o = list.Get(static_cast<int>(k));
      // A vertex number within the first primitive; it picks the same vertex in every target of
      // that primitive.
      int vertex = o.Get("vertex").Get<int>();
      // An unknown name makes find return the end, so the index equals names.size() and the
      // ASSERT_LT below stops the test before the targets are indexed with it.
      int shape = static_cast<int>(std::find(names.begin(), names.end(), o.Get("shape").Get<std::string>()) - names.begin());
      int tooFar = static_cast<int>(std::find(names.begin(), names.end(), o.Get("tooFar").Get<std::string>()) - names.begin());
      ASSERT_LT(shape, static_cast<int>(names.size()));
      ASSERT_LT(tooFar, static_cast<int>(names.size()));
      // Morph targets store offsets from the rest position, so the entry at the vertex already is
      // the displacement and nothing has to be subtracted.
      std::vector<V3> mis = Read<V3>(m, p.targets[shape].at("POSITION"));
      std::vector<V3> far = Read<V3>(m, p.targets[tooFar].at("POSITION"));
      ASSERT_LT(vertex, static_cast<int>(mis.size()));
      // A drag of a few centimetres on screen (x and y) at least, and too far goes the other way.
      const V3 d = mis[vertex], f = far[vertex];
      // With d = (0.03, 0.04) the length is 0.05 and passes. If f is (-0.01, -0.02), the dot
      // product below is -0.0003 - 0.0008 = -0.0011, negative, so the two shapes pull in opposite
      // directions. Depth is left out of both checks.
      EXPECT_GT(std::hypot(d.x, d.y), 0.04f) << file << " " << k;
      EXPECT_LT(d.x * f.x + d.y * f.y, 0.0f) << file << " " << k;
    }
  }
}

TEST(GeneratedMeshes, CrumpleOverlaysCoverTheUnitSquare) {
  std::vector<std::string> overlays = {"shirt_crumple.glb", "skirt_crumple.glb", "trousers_crumple.glb", "dress_crumple.glb"};
  for (const auto& [file, spots] : kLevelGarments) overlays.push_back(file + "_crumple.glb");
  for (const std::string& file : overlays) {
    tinygltf::Model m = Load(file);
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const auto& uv : Read<std::array<float, 2>>(m, m.meshes[0].primitives[0].attributes.at("TEXCOORD_0")))
      for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], uv[k]), hi[k] = std::max(hi[k], uv[k]);
    for (int k = 0; k < 2; ++k) {
      EXPECT_GE(lo[k], 0.0f) << file;
      EXPECT_LE(hi[k], 1.0f) << file;
      // The range must be nearly full as well as inside the square: 0.04 to 0.97 spans 0.93 and
      // passes, 0 to 0.85 does not.
      EXPECT_GT(hi[k] - lo[k], 0.9f) << file;
    }
  }
}

TEST(GeneratedMeshes, HeelPoseAndShoesAgree) {
  tinygltf::Model body = Load("mannequin.glb");
  tinygltf::Model shoes = Load("shoes.glb");
  double drop = body.meshes[0].extras.Get("feetsDrop").Get<double>();
  double lift = shoes.meshes[0].extras.Get("extraOffsetY").Get<double>();
  EXPECT_GT(drop, 0.03);
  EXPECT_GT(lift, drop) << "the soles lie under the pointed toes";
  // The shoes are modelled with their lowest point exactly this far below y = 0, so raising the
  // figure by the stored offset puts the soles on the floor. Change one and the other must follow.
  EXPECT_NEAR(Bounds(shoes)[1], -lift, 1e-3);
  // "Feets" moves the feet only.
  for (const tinygltf::Primitive& p : body.meshes[0].primitives) {
    std::vector<V3> pos = Read<V3>(body, p.attributes.at("POSITION"));
    // Target 0 is Feets, as the mannequin's row in kFiles requires.
    std::vector<V3> d = Read<V3>(body, p.targets[0].at("POSITION"));
    for (size_t i = 0; i < pos.size(); ++i) {
      // The sum of absolute components tells whether the shape moves this vertex at all; offsets
      // up to 1e-6 count as still. A vertex that moves must rest below y = 0.3.
      if (std::fabs(d[i].x) + std::fabs(d[i].y) + std::fabs(d[i].z) > 1e-6f) {
        ASSERT_LT(pos[i].y, 0.3f);
      }
    }
  }
}

TEST(GeneratedMeshes, GeneratorWritesTheSameBytesEveryRun) {
  const std::string dir = atelier::test::MakeTempDir("contentgen");
  const std::string cmd = std::string("\"") + ATELIER_CONTENTGEN + "\" --out \"" + dir + "\" > /dev/null";
  // Nothing is worth comparing after a failed run, so a non-zero status ends the test here.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> files;
  for (const Expected& e : kFiles) files.push_back(e.file);
  for (const auto& [file, spots] : kLevelGarments) {
    files.push_back(file + ".glb");
    files.push_back(file + "_crumple.glb");
  }
  for (const std::string& file : files)
    EXPECT_EQ(atelier::test::ReadFile(dir + "/" + file), atelier::test::ReadFile(kMeshes + "/" + file)) << file;
  size_t count = 0;
  // Folders are skipped and only regular files counted. The comparison above finds missing or
  // changed files, while this count finds files the generator writes that neither table lists.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) count += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(count, files.size()) << "every written file is checked here";
  atelier::test::RemoveTree(dir);
}

// Runs the generator with its sprites into `dir` (meshes/ and sprites/ below it).
bool GenerateWithSprites(const std::string& dir) {
  // The paths are quoted so that a folder with spaces still reaches the generator as one argument.
  // The caller owns the folder and removes it.
  const std::string cmd = std::string("\"") + ATELIER_CONTENTGEN + "\" --out \"" + dir + "/meshes\" --sprites \"" + dir +
                          "/sprites\" > /dev/null";
  return std::system(cmd.c_str()) == 0;
}

// The shop's item pictures: one per line of items/icons.txt, each showing its item in the listed
// colours on a transparent ground, the same bytes on every run.
TEST(GeneratedMeshes, ItemPicturesShowTheirItemInItsColours) {
  atelier::test::TestWorld world;
  const std::string items = kMeshes + "/../sprites/items";
  std::istringstream table(atelier::test::ReadFile(items + "/icons.txt"));
  const std::string dir = atelier::test::MakeTempDir("contentgen-sprites");
  ASSERT_TRUE(GenerateWithSprites(dir));
  std::string label, mesh, slot0, slot1;
  int pictures = 0;
  // Reads four words at a time and stops at the first incomplete set. A missing or empty table
  // therefore runs no check in here, which is why the number of pictures is tested after the loop.
  while (table >> label >> mesh >> slot0 >> slot1) {
    SCOPED_TRACE(label);
    ++pictures;
    EXPECT_EQ(atelier::test::ReadFile(items + "/" + label + ".png"), atelier::test::ReadFile(dir + "/sprites/items/" + label + ".png"));
    std::string error;
    std::unique_ptr<engine::Texture> picture = engine::ImageCodec::LoadTextureFile(items + "/" + label + ".png", &error);
    ASSERT_NE(picture, nullptr) << error;
    ASSERT_EQ(picture->width(), 256);
    ASSERT_EQ(picture->height(), 256);
    EXPECT_EQ(picture->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(picture->GetPixel(255, 255).a, 0.0f);
    // Drops the leading character and reads the rest as hexadecimal red, green, blue: #ff8000
    // gives 1, about 0.50 and 0. Text that is not a number makes stoul throw, which fails the
    // test.
    const auto hex = [](const std::string& h) {
      const unsigned v = static_cast<unsigned>(std::stoul(h.substr(1), nullptr, 16));
      return engine::Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1);
    };
    // Opaque pixels cover a fair part, and some show the main colour as the shading tones it.
    int opaque = 0, mainColour = 0;
    const engine::Color main = hex(slot0);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const engine::Color c = picture->GetPixel(x, y);
        if (c.a < 0.99f) continue;
        ++opaque;
        // Each tone is a brightness step of the shading; a main red of 0.8 is looked for at about
        // 0.5, 0.6, 0.72 and 0.8. The break keeps a pixel that suits two close tones from being
        // counted twice.
        for (float tone : {0.62f, 0.75f, 0.9f, 1.0f})
          if (std::fabs(c.r - main.r * tone) + std::fabs(c.g - main.g * tone) + std::fabs(c.b - main.b * tone) < 0.08f) {
            ++mainColour;
            break;
          }
      }
    // At least 1638 of the 65536 pixels, which rules out a blank picture; the upper limit of 58982
    // rules out a filled background.
    EXPECT_GT(opaque, 256 * 256 / 40);
    EXPECT_LT(opaque, 256 * 256 * 9 / 10);
    EXPECT_GT(mainColour, opaque / 20) << "the picture does not show " << slot0;
  }
  // Must be changed along with icons.txt whenever an item is added or removed.
  EXPECT_EQ(pictures, 34);
  atelier::test::RemoveTree(dir);
}

// The item panel's patterns: each line of items/patterns.txt has its picture (the garment drawn in
// the sample colour, the print visible on it) and, but for a plain offer, its texture (opaque grey:
// white cloth and a darker print over the garment's whole uv square), the same bytes on every run.
TEST(GeneratedMeshes, PatternPicturesShowTheirGarmentWithThePrintOfTheirTexture) {
  atelier::test::TestWorld world;
  const std::string sprites = kMeshes + "/../sprites";
  std::istringstream table(atelier::test::ReadFile(sprites + "/items/patterns.txt"));
  const std::string dir = atelier::test::MakeTempDir("contentgen-patterns");
  ASSERT_TRUE(GenerateWithSprites(dir));
  // Reports a failed load but still returns null, so each caller asserts on the result before
  // using it.
  const auto load = [](const std::string& path) {
    std::string error;
    std::unique_ptr<engine::Texture> t = engine::ImageCodec::LoadTextureFile(path, &error);
    EXPECT_NE(t, nullptr) << path << ": " << error;
    return t;
  };
  std::string label, mesh, pattern, texture, colour;
  float tilesU = 0, tilesV = 0;
  // Collected over all the lines and checked after the loop, to show that the table covers the
  // garments and enough patterns.
  std::set<std::string> meshes, patterns;
  while (table >> label >> mesh >> pattern >> texture >> tilesU >> tilesV >> colour) {
    SCOPED_TRACE(label);
    meshes.insert(mesh);
    patterns.insert(pattern);
    EXPECT_GE(tilesU, 1.0f);
    EXPECT_GE(tilesV, 1.0f);
    const bool plain = pattern == "plain";
    // Holds in both directions: a plain offer must have a dash for its texture, and a patterned
    // one must name a file.
    EXPECT_EQ(texture == "-", plain);
    std::vector<std::string> files{"/items/" + label + ".png"};
    if (!plain) files.push_back("/patterns/" + texture + ".png");
    for (const std::string& file : files)
      EXPECT_EQ(atelier::test::ReadFile(sprites + file), atelier::test::ReadFile(dir + "/sprites" + file)) << file;

    if (!plain) {
      std::unique_ptr<engine::Texture> print = load(sprites + "/patterns/" + texture + ".png");
      ASSERT_NE(print, nullptr);
      ASSERT_EQ(print->width(), 512);
      ASSERT_EQ(print->height(), 512);
      int cloth = 0, ink = 0;
      for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
          const engine::Color c = print->GetPixel(x, y);
          // ASSERT rather than EXPECT, so that a wrong texture stops at its first bad pixel
          // instead of reporting up to 262144 of them.
          ASSERT_EQ(c.a, 1.0f);
          ASSERT_EQ(c.r, c.g);
          ASSERT_EQ(c.g, c.b);
          // Each comparison adds 0 or 1. Greys from 0.75 to 0.97, such as blended edges of the
          // print, count as neither cloth nor ink.
          cloth += c.r > 0.97f;
          ink += c.r < 0.75f;
        }
      EXPECT_GT(cloth, 512 * 512 / 5) << "too little cloth";
      EXPECT_GT(ink, 512 * 512 / 10) << "too little print";
      // The print repeats over the whole square: each quarter has as much of it, within a fifth.
      int quarters[4] = {0, 0, 0, 0};
      // Integer division picks the quarter: x = 300, y = 100 gives 0 * 2 + 1 = 1, and x = 10, y =
      // 300 gives 1 * 2 + 0 = 2.
      for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) quarters[(y / 256) * 2 + x / 256] += print->GetPixel(x, y).r < 0.75f;
      // With 40000 ink pixels each quarter should hold 10000, give or take 2000. A print left out
      // of one corner would fail.
      for (int q : quarters) EXPECT_NEAR(q, ink / 4, ink / 20);
    }

    std::unique_ptr<engine::Texture> picture = load(sprites + "/items/" + label + ".png");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width(), 256);
    EXPECT_EQ(picture->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(picture->GetPixel(255, 255).a, 0.0f);
    const unsigned v = static_cast<unsigned>(std::stoul(colour.substr(1), nullptr, 16));
    const engine::Color sample(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1);
    // The cloth at the shading tones of the pictures, and the print darker by the same factor.
    int opaque = 0, plainCloth = 0, printed = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const engine::Color c = picture->GetPixel(x, y);
        if (c.a < 0.99f) continue;
        ++opaque;
        const auto near = [&](float tone) {
          return std::fabs(c.r - sample.r * tone) + std::fabs(c.g - sample.g * tone) + std::fabs(c.b - sample.b * tone) < 0.05f;
        };
        // The print is looked for at 0.58 of each tone, about 0.36, 0.44, 0.52 and 0.58 of the
        // sample colour. There is no break, because one pixel may match the cloth at one tone and
        // the print at another.
        for (float tone : {0.62f, 0.75f, 0.9f, 1.0f}) {
          if (near(tone)) ++plainCloth;
          if (near(tone * 0.58f)) ++printed;
        }
      }
    EXPECT_GT(opaque, 256 * 256 / 8);
    EXPECT_GT(plainCloth, opaque / 20) << "the picture does not show " << colour;
    if (!plain) {
      EXPECT_GT(printed, opaque / 50) << "the picture does not show the print";
    }
  }
  // Compared as whole sets, so a garment without any offer fails just as an unexpected mesh does.
  // An empty table is caught here too.
  EXPECT_EQ(meshes, (std::set<std::string>{"dress.glb", "shirt.glb", "skirt.glb", "trousers.glb"}));
  EXPECT_GE(patterns.size(), 5u);
  atelier::test::RemoveTree(dir);
}

TEST(GeneratedMeshes, BadArgumentsAreRefused) {
  const std::string cmd = std::string("\"") + ATELIER_CONTENTGEN + "\" --bogus > /dev/null 2>&1";
  // system returns a wait status, not the exit code itself: -1 means no shell could be started,
  // and WEXITSTATUS extracts the code. Asking for exactly 2 also tells a refusal from a generator
  // that cannot be found, for which the shell gives 127.
  int status = std::system(cmd.c_str());
  ASSERT_NE(status, -1);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace

namespace {

// The engine's own loader reads every file with the same slots, shapes and bones.
TEST(GeneratedMeshes, EngineLoaderReadsEveryFile) {
  atelier::test::TestWorld world;
  for (const Expected& e : kFiles) {
    std::string error;
    std::unique_ptr<engine::Mesh> mesh = engine::Gltf::LoadMesh(kMeshes + "/" + e.file, &error);
    ASSERT_NE(mesh, nullptr) << e.file << ": " << error;
    // Validate describes what is wrong with the mesh, so an empty string is the passing result and
    // any other text shows up in the failure message.
    EXPECT_EQ(mesh->Validate(), "") << e.file;
    EXPECT_EQ(mesh->subMeshCount(), static_cast<int>(e.materials.size())) << e.file;
    for (size_t i = 0; i < e.shapes.size(); ++i) EXPECT_EQ(mesh->GetBlendShapeName(static_cast<int>(i)), e.shapes[i]) << e.file;
    EXPECT_EQ(mesh->isSkinned(), e.skinned) << e.file;
    if (e.skinned) {
      // Compares order as well as names, since the joint numbers stored in the vertices refer to
      // bones by position.
      EXPECT_EQ(mesh->boneNames(), kJointNames) << e.file;
    }
  }
}

}  // namespace
