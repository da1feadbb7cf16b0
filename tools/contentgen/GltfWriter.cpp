/*
 * Builds a tinygltf model in memory from a finished mesh and writes it out as one binary file.
 * Builder appends vertex, index and matrix bytes to a single shared buffer and hands back accessor
 * indices, which WriteGlb stores in primitives, morph targets and the skin. Primitives and
 * materials are walked in step, so a primitive's index is also its material's index. In a skinned
 * file the joints become nodes before the mesh node is added, so a joint's index is also its
 * node's index, and the child lists, the skin and the scene roots depend on that.
 */
#include "tools/contentgen/GltfWriter.h"

#include <cstring>

#include <tiny_gltf.h>  // the Debian build links the implementation as a shared library

#include "tools/contentgen/Skeleton.h"

namespace contentgen {

namespace {

class Builder {
 public:
  // Creates buffer 0, the one Accessor appends to, so the model must come in without buffers and
  // must outlive the builder.
  explicit Builder(tinygltf::Model& m) : model_(m) { model_.buffers.emplace_back(); }

  // Appends one tightly packed array with its own buffer view and returns the new accessor's
  // index. `count` is in elements, not components or bytes: ten VEC4 weights give count 10 and 160
  // bytes.
  int Accessor(const void* data, size_t bytes, int componentType, int type, size_t count, int target,
               const std::vector<double>& minV = {}, const std::vector<double>& maxV = {}) {
    // glTF wants data aligned to its component size, so the buffer is padded to a multiple of 4
    // first. Three 16-bit indices leave 6 bytes, and the next view then starts at 8.
    std::vector<unsigned char>& buf = model_.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buf.size();
    view.byteLength = bytes;
    view.target = target;
    buf.resize(buf.size() + bytes);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (bytes) std::memcpy(buf.data() + view.byteOffset, data, bytes);
    model_.bufferViews.push_back(view);
    tinygltf::Accessor acc;
    acc.bufferView = static_cast<int>(model_.bufferViews.size() - 1);
    acc.byteOffset = 0;
    acc.componentType = componentType;
    acc.type = type;
    acc.count = count;
    acc.minValues = minV;
    acc.maxValues = maxV;
    model_.accessors.push_back(acc);
    return static_cast<int>(model_.accessors.size() - 1);
  }

  // Set `bounds` for positions, including those of morph targets, because glTF requires min and
  // max on POSITION accessors. Normals go without.
  int Vec3s(const std::vector<Vec3>& v, bool bounds, int target = TINYGLTF_TARGET_ARRAY_BUFFER) {
    std::vector<double> lo, hi;
    if (bounds) {
      lo = {1e30, 1e30, 1e30};
      hi = {-1e30, -1e30, -1e30};
      for (const Vec3& p : v) {
        const float c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
          lo[i] = std::min(lo[i], static_cast<double>(c[i]));
          hi[i] = std::max(hi[i], static_cast<double>(c[i]));
        }
      }
    }
    return Accessor(v.data(), v.size() * sizeof(Vec3), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, v.size(),
                    target, lo, hi);
  }

 private:
  tinygltf::Model& model_;
};

static_assert(sizeof(Vec3) == 12 && sizeof(Vec2) == 8, "vertex arrays are written as they lie in memory");

}  // namespace

// Expects a material for every primitive, and in each primitive one dpos and one dnrm array per
// target name, since they are indexed without a check.
bool WriteGlb(const std::string& path, const MeshData& mesh, std::string* error) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "Atelier contentgen";
  Builder b(model);

  tinygltf::Mesh gm;
  gm.name = mesh.name;
  for (size_t pi = 0; pi < mesh.prims.size(); ++pi) {
    const MeshData::Primitive& p = mesh.prims[pi];
    const Material& mat = mesh.materials[pi];
    tinygltf::Material gmat;
    gmat.name = mat.name;
    gmat.pbrMetallicRoughness.baseColorFactor = {mat.color[0], mat.color[1], mat.color[2], mat.color[3]};
    gmat.pbrMetallicRoughness.metallicFactor = mat.metallic;
    gmat.pbrMetallicRoughness.roughnessFactor = mat.roughness;
    gmat.doubleSided = mat.doubleSided;
    // The default alpha mode is OPAQUE, which ignores alpha, so a translucent colour has to ask
    // for blending.
    if (mat.color[3] < 1.0f) gmat.alphaMode = "BLEND";
    model.materials.push_back(gmat);

    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.material = static_cast<int>(pi);
    prim.attributes["POSITION"] = b.Vec3s(p.pos, true);
    prim.attributes["NORMAL"] = b.Vec3s(p.nrm, false);
    prim.attributes["TEXCOORD_0"] = b.Accessor(p.uv.data(), p.uv.size() * sizeof(Vec2), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                               TINYGLTF_TYPE_VEC2, p.uv.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
    if (mesh.skinned) {
      std::vector<uint16_t> joints;
      std::vector<float> weights;
      for (const SkinWeights& w : p.skin)
        for (int i = 0; i < 4; ++i) {
          // An influence without weight is written as joint 0, whatever the slot holds, because
          // glTF wants unused joint entries to be zero.
          joints.push_back(static_cast<uint16_t>(w.weight[i] > 0 ? w.joint[i] : 0));
          weights.push_back(w.weight[i]);
        }
      prim.attributes["JOINTS_0"] = b.Accessor(joints.data(), joints.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                               TINYGLTF_TYPE_VEC4, p.skin.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
      prim.attributes["WEIGHTS_0"] = b.Accessor(weights.data(), weights.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                TINYGLTF_TYPE_VEC4, p.skin.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    // With 65535 vertices the highest index is 65534, which still fits in 16 bits. The value 65535
    // itself is reserved by glTF for primitive restart, so larger meshes switch to 32-bit indices.
    if (p.pos.size() <= 65535) {
      std::vector<uint16_t> idx(p.idx.begin(), p.idx.end());
      prim.indices = b.Accessor(idx.data(), idx.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                                idx.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
      prim.indices = b.Accessor(p.idx.data(), p.idx.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                TINYGLTF_TYPE_SCALAR, p.idx.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    // Targets carry no names of their own here. Their position in this list ties them to
    // extras.targetNames, so every primitive must add them in the same order.
    for (size_t t = 0; t < mesh.targetNames.size(); ++t) {
      std::map<std::string, int> target;
      target["POSITION"] = b.Vec3s(p.dpos[t], true);
      target["NORMAL"] = b.Vec3s(p.dnrm[t], false);
      prim.targets.push_back(target);
    }
    gm.primitives.push_back(prim);
  }
  // One zero weight per target, so the mesh loads in its rest shape.
  if (!mesh.targetNames.empty()) gm.weights.assign(mesh.targetNames.size(), 0.0);

  tinygltf::Value::Object extras;
  if (!mesh.targetNames.empty()) {
    tinygltf::Value::Array names;
    for (const std::string& n : mesh.targetNames) names.emplace_back(n);
    extras["targetNames"] = tinygltf::Value(names);
  }
  if (!mesh.objectives.empty()) {
    tinygltf::Value::Array list;
    for (const Objective& o : mesh.objectives) {
      tinygltf::Value::Object entry;
      entry["shape"] = tinygltf::Value(o.shape);
      entry["tooFar"] = tinygltf::Value(o.tooFar);
      entry["correct"] = tinygltf::Value(o.correct);
      entry["vertex"] = tinygltf::Value(o.vertex);
      if (!o.extra.empty()) entry[o.extraKind] = tinygltf::Value(o.extra);
      list.emplace_back(entry);
    }
    extras["objectives"] = tinygltf::Value(list);
  }
  // Written last into the same map, so a number whose key is "targetNames" or "objectives" would
  // replace that list.
  for (const auto& [key, value] : mesh.numbers) extras[key] = tinygltf::Value(value);
  if (!extras.empty()) gm.extras = tinygltf::Value(extras);
  model.meshes.push_back(gm);

  tinygltf::Scene scene;
  scene.name = mesh.name;
  if (mesh.skinned) {
    const std::vector<Joint>& js = Joints();
    std::vector<float> ibm;
    for (size_t i = 0; i < js.size(); ++i) {
      tinygltf::Node n;
      n.name = js[i].name;
      // Joint positions are in model space while a node's translation is relative to its parent: a
      // joint at y 1.5 under a parent at 1.4 gets 0.1. Plain subtraction is enough because the
      // joints have no rotation or scale.
      Vec3 local = js[i].parent < 0 ? js[i].pos : js[i].pos - js[js[i].parent].pos;
      n.translation = {local.x, local.y, local.z};
      for (size_t c = 0; c < js.size(); ++c)
        if (js[c].parent == static_cast<int>(i)) n.children.push_back(static_cast<int>(c));
      model.nodes.push_back(n);
      // Column-major: the inverse of a pure translation.
      const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -js[i].pos.x, -js[i].pos.y, -js[i].pos.z, 1};
      ibm.insert(ibm.end(), m, m + 16);
    }
    tinygltf::Skin skin;
    skin.name = "Armature";
    skin.skeleton = 0;
    for (size_t i = 0; i < js.size(); ++i) skin.joints.push_back(static_cast<int>(i));
    // Target 0 because the matrices are neither vertex nor index data.
    skin.inverseBindMatrices =
        b.Accessor(ibm.data(), ibm.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, js.size(), 0);
    model.skins.push_back(skin);
    tinygltf::Node meshNode;
    meshNode.name = mesh.name;
    meshNode.mesh = 0;
    meshNode.skin = 0;
    model.nodes.push_back(meshNode);
    // Only joint 0 and the mesh node are scene roots. The other joints are reached through child
    // lists, so joint 0 has to be the root of the whole skeleton.
    scene.nodes = {0, static_cast<int>(model.nodes.size() - 1)};
  } else {
    tinygltf::Node meshNode;
    meshNode.name = mesh.name;
    meshNode.mesh = 0;
    model.nodes.push_back(meshNode);
    scene.nodes = {0};
  }
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  // The flags are, in order: embed images no, embed buffers yes, pretty print no, binary yes.
  if (!writer.WriteGltfSceneToFile(&model, path, false, true, false, true)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace contentgen
