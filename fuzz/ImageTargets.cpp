// Fuzz targets of the render folder's file readers: the PNG and JPEG decoders (as textures load
// them) and the glTF mesh loader (binary and JSON).
//
// Sections: [images] [meshes]
#include <filesystem>
#include <vector>

#include "engine/render/GltfLoader.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "fuzz/internal/FuzzWorld.h"
#include "fuzz/internal/TargetList.h"

namespace atelier::fuzz {

// ---------------------------------------------------------------- [images]

namespace {
// A decoded picture is whole: its pixels fill its size, and what it encodes to decodes again to
// the same size (and, for PNG, the same pixels).
std::string CheckPicture(const engine::Texture& t, bool lossless) {
  if (t.width() <= 0 || t.height() <= 0) return "a decoded picture has no size";
  if (t.pixels().size() != static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4)
    return "a decoded picture's pixels do not fill its size";
  std::string error;
  const std::vector<std::uint8_t> encoded = lossless ? engine::ImageCodec::EncodePng(t, &error)
                                                     : engine::ImageCodec::EncodeJpeg(t, engine::ImageCodec::kDefaultJpegQuality, &error);
  if (encoded.empty()) return "a decoded picture does not encode: " + error;
  engine::Texture again;
  if (!again.LoadImage(encoded, &error)) return "a decoded picture, encoded again, does not decode: " + error;
  if (again.width() != t.width() || again.height() != t.height()) return "a decoded picture, encoded again, changes size";
  if (lossless && again.pixels() != t.pixels()) return "a decoded PNG, encoded again, changes pixels";
  return {};
}

template <class Decode>
std::string ReadPicture(const std::uint8_t* data, size_t size, Decode decode, bool lossless) {
  FuzzWorld world;  // textures are engine objects
  engine::Texture texture;
  std::string error;
  if (!decode(data, size, &texture, &error)) {
    if (error.empty()) return "a failed decode gave no error";
    if (texture.width() != 0 || !texture.pixels().empty()) return "a failed decode changed the texture";
    return {};
  }
  return CheckPicture(texture, lossless);
}
}  // namespace

std::string ReadPng(const std::uint8_t* data, size_t size) {
  return ReadPicture(data, size, &engine::ImageCodec::DecodePng, true);
}

std::string ReadJpeg(const std::uint8_t* data, size_t size) {
  // Through the texture, as a photo of the feed is read back.
  return ReadPicture(
      data, size,
      [](const std::uint8_t* d, size_t n, engine::Texture* t, std::string* error) { return t->LoadImage(d, n, error); }, false);
}

// ---------------------------------------------------------------- [meshes]

namespace {
// A mesh the loader gives is safe to draw and skin: indices inside the vertices, one normal, UV,
// weight and shape delta per vertex, bone indices inside the bind poses.
std::string CheckMesh(const engine::Mesh& m) {
  const size_t n = m.vertices().size();
  if (!m.normals().empty() && m.normals().size() != n) return "normals are not one per vertex";
  if (!m.uv().empty() && m.uv().size() != n) return "UVs are not one per vertex";
  if (!m.boneWeights().empty() && m.boneWeights().size() != n) return "bone weights are not one per vertex";
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const std::vector<int>& tris = m.GetTriangles(s);
    if (tris.size() % 3 != 0) return "a sub-mesh's indices are not whole triangles";
    for (int i : tris)
      if (i < 0 || static_cast<size_t>(i) >= n) return "a triangle index is outside the vertices";
  }
  for (int b = 0; b < m.blendShapeCount(); ++b) {
    const engine::BlendShape* shape = m.GetBlendShape(b);
    if (!shape || shape->deltaVertices.size() != n) return "a blend shape's deltas are not one per vertex";
    if (!shape->deltaNormals.empty() && shape->deltaNormals.size() != n) return "a blend shape's normal deltas are not one per vertex";
  }
  const size_t bones = m.bindposes().size();
  for (const engine::BoneWeight& w : m.boneWeights())
    for (int k = 0; k < 4; ++k)
      if (w.weight[k] != 0 && (w.boneIndex[k] < 0 || static_cast<size_t>(w.boneIndex[k]) >= bones))
        return "a weighted bone index is outside the bind poses";
  return {};
}
}  // namespace

std::string ReadGltf(const std::uint8_t* data, size_t size) {
  FuzzWorld world;
  // An empty folder: buffers named by the file are looked for there and not found.
  static const std::string folder = [] {
    std::string dir = ScratchDir() + "/gltf";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
  }();
  const std::vector<unsigned char> bytes(data, data + size);
  const bool binary = size >= 4 && bytes[0] == 'g' && bytes[1] == 'l' && bytes[2] == 'T' && bytes[3] == 'F';
  std::string error;
  auto meshes = engine::Gltf::LoadMeshesFromMemory(bytes, binary, folder, &error);
  if (meshes.empty()) return error.empty() ? "a file without meshes gave no error" : std::string();
  for (const auto& mesh : meshes) {
    if (!mesh) return "a null mesh";
    if (std::string broken = CheckMesh(*mesh); !broken.empty()) return "mesh '" + mesh->name() + "': " + broken;
  }
  return {};
}

}  // namespace atelier::fuzz
