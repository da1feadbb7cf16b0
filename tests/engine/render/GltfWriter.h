#pragma once
// Writes small glTF files for the loader tests (through tinygltf's writer). Values are in glTF's
// own frame (right-handed, v down the image): the loader's conversion is what the tests check.
#include <array>
#include <string>
#include <vector>

namespace rendertest {

struct Float3 {
  float x, y, z;
};

struct GltfPrimitive {
  std::vector<Float3> positions;
  std::vector<Float3> normals;                // optional
  std::vector<std::array<float, 2>> uv;       // optional
  std::vector<unsigned> indices;
  std::vector<std::array<unsigned short, 4>> joints;  // optional, with weights
  std::vector<std::array<float, 4>> weights;
  std::vector<std::vector<Float3>> targets;   // position deltas per morph target
};

struct GltfFile {
  std::string meshName = "Body";
  std::vector<GltfPrimitive> primitives;
  std::vector<std::string> targetNames;
  // A skin: joint node names and their inverse bind matrices (column-major, as glTF stores them).
  std::vector<std::string> jointNames;
  std::vector<std::array<float, 16>> inverseBindMatrices;
};

// True when written; binary: .glb, else .gltf with an embedded buffer.
bool WriteGltf(const GltfFile& file, const std::string& path, bool binary = true);

}  // namespace rendertest
