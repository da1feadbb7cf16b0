#pragma once
// Mesh data on its way to a file. A Soup is the working form: welded vertices, triangles tagged
// with a material slot, morph targets and skin weights, so that parts can be built one by one and
// appended. Finalize turns it into MeshData: one primitive per slot, each with its own vertex range
// (the engine concatenates primitives in order, so a vertex index of the file is the index into
// primitive 0's vertices, then primitive 1's, and so on).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/Geometry.h"

namespace contentgen {

struct SkinWeights {
  std::array<int, 4> joint{0, 0, 0, 0};
  std::array<float, 4> weight{0, 0, 0, 0};
};

SkinWeights Rigid(int joint);

struct Target {
  std::string name;
  std::vector<Vec3> dpos, dnrm;
};

struct Soup {
  std::vector<Vec3> pos, nrm;
  std::vector<Vec2> uv;
  std::vector<SkinWeights> skin;
  struct Tri {
    uint32_t v[3];
    int slot;
  };
  std::vector<Tri> tris;
  std::vector<Target> targets;

  uint32_t AddVertex(Vec3 p, Vec3 n = {0, 1, 0}, Vec2 t = {});
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, int slot) { tris.push_back({{a, b, c}, slot}); }
  size_t size() const { return pos.size(); }
  // The target with that name (created with zero deltas when missing).
  Target& TargetNamed(const std::string& name);
  // Appends another soup; its triangles keep their slots plus `slotOffset`; targets are matched
  // by name, the missing deltas being zero.
  void Append(const Soup& other, int slotOffset = 0);
  void SetSlot(int slot);
  void Flip();  // reverses every triangle
};

// Smooth normals from the faces, averaged over vertices at the same position (uv seams).
void ComputeNormals(Soup& s);
// Normal deltas of every target: the face normals of the shape minus those of the base.
void ComputeTargetNormals(Soup& s);
// Per-corner uv: vertices used with different uv are split (every per-vertex array copied).
void SplitByCornerUV(Soup& s, const std::vector<std::array<Vec2, 3>>& cornerUV);

struct Material {
  std::string name;
  std::array<float, 4> color{1, 1, 1, 1};
  bool doubleSided = false;
  float metallic = 0.0f;
  float roughness = 0.8f;
};

// An objective spot of a garment: the vertex whose straight path is the drag line of one
// misplacement shape.
struct Objective {
  std::string shape, tooFar, correct;
  int vertex = -1;
  // A second shape of the spot (empty: none): "reverse" moves with 100 minus the main weight,
  // "additional" with the main weight. It leaves the spot's vertex where it is.
  std::string extra, extraKind;
};

struct MeshData {
  std::string name;
  struct Primitive {
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> uv;
    std::vector<SkinWeights> skin;
    std::vector<uint32_t> idx;
    std::vector<std::vector<Vec3>> dpos, dnrm;  // per target
  };
  std::vector<Primitive> prims;
  std::vector<Material> materials;  // one per primitive
  std::vector<std::string> targetNames;
  bool skinned = false;
  // Soup vertex -> index in the file's vertex order (first primitive that uses it).
  std::vector<int> soupToFile;
  std::vector<Objective> objectives;
  std::map<std::string, double> numbers;  // written to the mesh extras
  int vertexCount() const;
};

// Splits by slot (slot i becomes primitive i, with materials[i]).
MeshData Finalize(const std::string& name, const Soup& s, const std::vector<Material>& materials);

}  // namespace contentgen
