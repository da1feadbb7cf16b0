/*
 * Turns a GltfFile into a tinygltf model and saves it, with the values unchanged. Builder packs
 * the arrays one after another into a single buffer, and each array gets a view and an accessor
 * whose index the primitives and the skin refer to. WriteGltf adds the buffer first, then the
 * primitives, then the joint nodes and last the mesh node; the stored indices depend on that
 * order.
 */
#include "tests/engine/render/GltfWriter.h"

#include <tiny_gltf.h>

#include <cstring>

namespace rendertest {

namespace {

struct Builder {
  tinygltf::Model model;

  // Arrays are tightly packed: bytes is the whole size, count the number of elements. buffers[0]
  // has to exist before the first call. The returned accessor index stays valid because accessors
  // are only appended.
  int Add(const void* data, size_t bytes, int componentType, int type, size_t count, int target) {
    auto& buffer = model.buffers[0].data;
    while (buffer.size() % 4) buffer.push_back(0);
    // Taken after the padding, so each array starts at a multiple of 4 as glTF asks for floats and
    // 32-bit indices: 18 bytes would first grow to 20.
    size_t offset = buffer.size();
    buffer.resize(offset + bytes);
    std::memcpy(buffer.data() + offset, data, bytes);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = bytes;
    view.target = target;
    model.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size()) - 1;
  }
  // Float3 has to stay three packed floats, since the vector's memory is copied as it is. Bounds
  // are per component: (0, 0, 0), (1, 0, 0), (0, 1, 0) give min (0, 0, 0) and max (1, 1, 0). An
  // empty list gets none, as v[0] would not exist.
  int Vec3(const std::vector<Float3>& v, bool withBounds) {
    int i = Add(v.data(), v.size() * sizeof(Float3), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, v.size(),
                TINYGLTF_TARGET_ARRAY_BUFFER);
    if (withBounds && !v.empty()) {
      // glTF requires min and max on positions.
      std::vector<double> mn = {v[0].x, v[0].y, v[0].z}, mx = mn;
      for (const Float3& p : v) {
        double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
          mn[static_cast<size_t>(k)] = std::min(mn[static_cast<size_t>(k)], c[k]);
          mx[static_cast<size_t>(k)] = std::max(mx[static_cast<size_t>(k)], c[k]);
        }
      }
      model.accessors[static_cast<size_t>(i)].minValues = mn;
      model.accessors[static_cast<size_t>(i)].maxValues = mx;
    }
    return i;
  }
};

}  // namespace

bool WriteGltf(const GltfFile& file, const std::string& path, bool binary) {
  Builder b;
  b.model.asset.version = "2.0";
  b.model.buffers.emplace_back();
  tinygltf::Mesh mesh;
  mesh.name = file.meshName;
  for (const GltfPrimitive& p : file.primitives) {
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.attributes["POSITION"] = b.Vec3(p.positions, true);
    if (!p.normals.empty()) prim.attributes["NORMAL"] = b.Vec3(p.normals, false);
    if (!p.uv.empty())
      prim.attributes["TEXCOORD_0"] = b.Add(p.uv.data(), p.uv.size() * 8, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                                            p.uv.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
    // Joints decide for both attributes, so weights must have an entry per vertex as well. An
    // entry is 8 bytes for four shorts and 16 for four floats.
    if (!p.joints.empty()) {
      prim.attributes["JOINTS_0"] = b.Add(p.joints.data(), p.joints.size() * 8, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                          TINYGLTF_TYPE_VEC4, p.joints.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
      prim.attributes["WEIGHTS_0"] = b.Add(p.weights.data(), p.weights.size() * 16, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                           TINYGLTF_TYPE_VEC4, p.weights.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    prim.indices = b.Add(p.indices.data(), p.indices.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                         p.indices.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    for (const auto& t : p.targets) prim.targets.push_back({{"POSITION", b.Vec3(t, true)}});
    mesh.primitives.push_back(prim);
  }
  // glTF has no field for the names of morph targets; the usual place is targetNames in the mesh's
  // extras, in the order of the targets.
  if (!file.targetNames.empty()) {
    tinygltf::Value::Array names;
    for (const std::string& n : file.targetNames) names.emplace_back(n);
    tinygltf::Value::Object extras;
    extras["targetNames"] = tinygltf::Value(names);
    mesh.extras = tinygltf::Value(extras);
  }
  b.model.meshes.push_back(mesh);

  tinygltf::Node meshNode;
  meshNode.name = file.meshName;
  meshNode.mesh = 0;
  tinygltf::Scene scene;
  if (!file.jointNames.empty()) {
    tinygltf::Skin skin;
    // Joint nodes go in while the node list is empty, so joint j is node j, which the scene's root
    // list below relies on. They get no transform or parent; the bind position is in the inverse
    // bind matrices alone.
    for (size_t j = 0; j < file.jointNames.size(); ++j) {
      tinygltf::Node joint;
      joint.name = file.jointNames[j];
      b.model.nodes.push_back(joint);
      skin.joints.push_back(static_cast<int>(b.model.nodes.size()) - 1);
    }
    if (!file.inverseBindMatrices.empty())
      skin.inverseBindMatrices = b.Add(file.inverseBindMatrices.data(), file.inverseBindMatrices.size() * 64,
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, file.inverseBindMatrices.size(), 0);
    // Only the vertex data sits in array buffers.
    if (!file.inverseBindMatrices.empty()) b.model.bufferViews.back().target = 0;
    b.model.skins.push_back(skin);
    meshNode.skin = 0;
    for (size_t j = 0; j < file.jointNames.size(); ++j) scene.nodes.push_back(static_cast<int>(j));
  }
  b.model.nodes.push_back(meshNode);
  scene.nodes.push_back(static_cast<int>(b.model.nodes.size()) - 1);
  b.model.scenes.push_back(scene);
  b.model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  // The flags embed images and buffers, indent the text form and choose .glb for binary, so the
  // result is one file either way.
  return writer.WriteGltfSceneToFile(&b.model, path, true, true, !binary, binary);
}

}  // namespace rendertest
