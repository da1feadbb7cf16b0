/*
 * Stores mesh geometry and keeps its parallel arrays in step. Positions come first: the setters
 * for normals, uv, triangles, bone weights and blend shapes check their input against the current
 * vertex count and refuse what does not fit. Each blend shape also has a packed form at the same
 * index, rebuilt whenever its deltas change, which holds just the runs of vertices the shape
 * moves. Geometry changes bump the version, but the bounds follow new positions only when they are
 * recalculated or set.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/internal/VertexMath.h"

namespace engine {

// Geometry comes from files (glTF), not from reflected fields.
ATELIER_REFLECT(Mesh) {}

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

// Leaves out the name, the version and the baked-from markers, which describe this object and not
// its geometry. A new data member of the geometry has to be added here and in Clear.
void Mesh::CopyFrom(const Mesh& o) {
  vertices_ = o.vertices_;
  normals_ = o.normals_;
  uv_ = o.uv_;
  subMeshes_ = o.subMeshes_;
  blendShapes_ = o.blendShapes_;
  packed_ = o.packed_;
  boneWeights_ = o.boneWeights_;
  bindposes_ = o.bindposes_;
  boneNames_ = o.boneNames_;
  bounds_ = o.bounds_;
  Touch();
}

std::unique_ptr<Mesh> Mesh::Clone() const {
  auto m = std::make_unique<Mesh>();
  m->SetName(name());
  m->CopyFrom(*this);
  return m;
}

Mesh* Mesh::Instantiate(const Mesh& original) {
  auto m = original.Clone();
  // The clone first carries the original's name; this replaces it, so "Rock" becomes
  // "Rock(Clone)".
  m->SetName(original.name() + "(Clone)");
  return RuntimeAssets::Keep(std::move(m));
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  subMeshes_.clear();
  blendShapes_.clear();
  packed_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  boneNames_.clear();
  bounds_ = {};
  Touch();
}

// ---------------------------------------------------------------- vertices

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  size_t n = vertices_.size();
  // Arrays that still fit are kept, so moving vertices without changing their number leaves the
  // old normals in place until they are set or recalculated.
  if (normals_.size() != n) normals_.clear();
  if (uv_.size() != n) uv_.clear();
  if (boneWeights_.size() != n) boneWeights_.clear();
  for (size_t i = 0; i < blendShapes_.size(); ++i) {
    BlendShape& s = blendShapes_[i];
    // A shape whose deltas still fit needs no repacking.
    if (s.deltaVertices.size() == n && (s.deltaNormals.empty() || s.deltaNormals.size() == n)) continue;
    // The shape stays, with zero deltas, so shape indices and names remain valid. Going from 100
    // to 120 vertices leaves 120 zeros and no spans.
    if (s.deltaVertices.size() != n) s.deltaVertices.assign(n, Vector3::zero());
    if (!s.deltaNormals.empty() && s.deltaNormals.size() != n) s.deltaNormals.clear();
    // Repacking is needed because the old spans could point past the new end of the vertices.
    BuildSparse(i);
  }
  Touch();
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!normals.empty() && normals.size() != vertices_.size()) return false;
  normals_ = std::move(normals);
  Touch();
  return true;
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) return false;
  uv_ = std::move(uv);
  Touch();
  return true;
}

// ---------------------------------------------------------------- triangles

void Mesh::SetSubMeshCount(int count) {
  // A negative count is treated as 0.
  subMeshes_.resize(static_cast<size_t>(std::max(0, count)));
  Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  // The shared empty list lets the method return a reference even when the index is out of range.
  static const std::vector<int> kEmpty;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kEmpty;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

namespace {
// An empty list is valid. The sign is tested before the cast, since a negative index would turn
// into a huge unsigned number.
bool IndicesValid(const std::vector<int>& t, size_t vertexCount) {
  if (t.size() % 3 != 0) return false;
  for (int i : t)
    if (i < 0 || static_cast<size_t>(i) >= vertexCount) return false;
  return true;
}
}  // namespace

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  // Checking before the resize is what leaves the mesh unchanged on failure.
  if (subMesh < 0 || !IndicesValid(triangles, vertices_.size())) return false;
  // Sub-meshes in between are created empty: with one sub-mesh, setting number 3 makes four, and 1
  // and 2 have no triangles.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
  Touch();
  return true;
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  all.reserve(static_cast<size_t>(triangleIndexCount()));
  for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
  if (!IndicesValid(triangles, vertices_.size())) return false;
  subMeshes_.clear();
  subMeshes_.push_back(std::move(triangles));
  Touch();
  return true;
}

int Mesh::GetIndexStart(int subMesh) const {
  int start = 0;
  // Sums the sizes of the earlier sub-meshes. With sizes 6, 3 and 9, sub-mesh 2 starts at 9; a
  // number past the end gives the total, 18, and a negative one gives 0.
  for (int i = 0; i < subMesh && i < subMeshCount(); ++i) start += static_cast<int>(subMeshes_[static_cast<size_t>(i)].size());
  return start;
}

int Mesh::GetIndexCount(int subMesh) const { return static_cast<int>(GetTriangles(subMesh).size()); }

int Mesh::triangleIndexCount() const {
  size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size();
  return static_cast<int>(n);
}

// ---------------------------------------------------------------- blend shapes

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i)
    if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

const std::string& Mesh::GetBlendShapeName(int index) const {
  static const std::string kEmpty;
  const BlendShape* s = GetBlendShape(index);
  return s ? s->name : kEmpty;
}

const BlendShape* Mesh::GetBlendShape(int index) const {
  if (index < 0 || index >= blendShapeCount()) return nullptr;
  return &blendShapes_[static_cast<size_t>(index)];
}

bool Mesh::AddBlendShape(std::string shapeName, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals) {
  if (deltaVertices.size() != vertices_.size() || (!deltaNormals.empty() && deltaNormals.size() != vertices_.size())) {
    Log::Error("Mesh '" + name() + "': blend shape '" + shapeName + "' has " + std::to_string(deltaVertices.size()) +
               " deltas for " + std::to_string(vertices_.size()) + " vertices; not added");
    return false;
  }
  blendShapes_.push_back({std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals)});
  // The packed slot must exist before BuildSparse, which writes to it by the shape's index.
  packed_.emplace_back();
  BuildSparse(blendShapes_.size() - 1);
  Touch();
  return true;
}

// Scans for runs of moved vertices and packs their deltas. If vertices 2, 5 and 20 move, the first
// run is 2 to 5, as the gap of two is absorbed, and eight still vertices then end it. The spans
// (start, count, offset) are {2, 4, 0} and {20, 1, 4}.
void Mesh::BuildSparse(size_t shape) {
  // Gaps of fewer untouched vertices than this stay inside a run: adding a few zeros is cheaper
  // than starting another run.
  constexpr size_t kMaxGap = 8;
  const BlendShape& s = blendShapes_[shape];
  PackedShape& out = packed_[shape];
  out = {};
  const size_t n = s.deltaVertices.size();
  const bool withNormals = !s.deltaNormals.empty();
  // A vertex counts as moved if only its normal changes. The comparison with zero is exact, so
  // tiny deltas are kept.
  auto moves = [&](size_t i) {
    const Vector3& dv = s.deltaVertices[i];
    if (dv.x != 0 || dv.y != 0 || dv.z != 0) return true;
    if (!withNormals) return false;
    const Vector3& dn = s.deltaNormals[i];
    return dn.x != 0 || dn.y != 0 || dn.z != 0;
  };
  bool anyNormal = false;
  size_t i = 0;
  while (i < n) {
    if (!moves(i)) {
      ++i;
      continue;
    }
    // end is one past the last moved vertex, so still vertices trailing a run are not packed.
    size_t start = i, end = i + 1, gap = 0;
    for (size_t j = i + 1; j < n && gap < kMaxGap; ++j) {
      if (moves(j)) {
        end = j + 1;
        gap = 0;
      } else {
        ++gap;
      }
    }
    // The offset has to be taken before this run's deltas are appended.
    out.spans.push_back({static_cast<int>(start), static_cast<int>(end - start), static_cast<int>(out.positions.size() / 3)});
    for (size_t k = start; k < end; ++k) {
      const Vector3& dv = s.deltaVertices[k];
      out.positions.insert(out.positions.end(), {dv.x, dv.y, dv.z});
      Vector3 dn = withNormals ? s.deltaNormals[k] : Vector3::zero();
      // Zeros are stored too, so that one offset serves both positions and normals.
      out.normals.insert(out.normals.end(), {dn.x, dn.y, dn.z});
      anyNormal = anyNormal || dn.x != 0 || dn.y != 0 || dn.z != 0;
    }
    i = end;
  }
  if (!anyNormal) out.normals.clear();
  out.spans.shrink_to_fit();
  out.positions.shrink_to_fit();
  out.normals.shrink_to_fit();
}

void Mesh::ClearBlendShapes() {
  blendShapes_.clear();
  packed_.clear();
  Touch();
}

// ---------------------------------------------------------------- skinning

bool Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  if (!weights.empty() && weights.size() != vertices_.size()) return false;
  // Works on the by-value copy, after the size check. Bone numbers too high for the bind poses are
  // not caught here, so weights and bind poses can be set in either order; Validate compares them.
  for (BoneWeight& w : weights) {
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
      if (!(w.weight[k] > 0.0f)) w.weight[k] = 0.0f;  // negative and NaN weights count as none
      if (w.boneIndex[k] < 0) {
        w.boneIndex[k] = 0;
        w.weight[k] = 0.0f;
      }
      sum += w.weight[k];
    }
    // Weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. A vertex with no usable weight keeps four
    // zeros, which avoids dividing by zero.
    if (sum > 0.0f && std::fabs(sum - 1.0f) > 1e-6f)
      for (float& x : w.weight) x /= sum;
  }
  boneWeights_ = std::move(weights);
  Touch();
  return true;
}

void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
  bindposes_ = std::move(bindposes);
  Touch();
}

// ---------------------------------------------------------------- derived data

void Mesh::RecalculateBounds() {
  // The version stays the same, as the geometry itself has not changed.
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are packed floats");
  const float* p = &vertices_[0].x;
  // Starting from the first vertex, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it.
  float mn[3] = {p[0], p[1], p[2]}, mx[3] = {p[0], p[1], p[2]};
  internal::GrowMinMax(p, vertices_.size(), mn, mx);
  bounds_.SetMinMax({mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]});
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3::zero());
  for (const auto& sub : subMeshes_)
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      auto a = static_cast<size_t>(sub[i]), b = static_cast<size_t>(sub[i + 1]), c = static_cast<size_t>(sub[i + 2]);
      // SetVertices can shrink the array under existing triangles, so indices are checked again
      // before use.
      if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
      // Unnormalised: its length is twice the area, which weights the sum.
      Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      normals_[a] += n;
      normals_[b] += n;
      normals_[c] += n;
    }
  for (Vector3& n : normals_) {
    float len = n.magnitude();
    // Vertices that no triangle uses, or only ones without area, get a zero normal instead of a
    // division by almost nothing.
    n = len > 1e-12f ? n / len : Vector3::zero();
  }
  Touch();
}

std::string Mesh::Validate() const {
  size_t n = vertices_.size();
  if (!normals_.empty() && normals_.size() != n) return "normals are not one per vertex";
  if (!uv_.empty() && uv_.size() != n) return "uv are not one per vertex";
  if (!boneWeights_.empty() && boneWeights_.size() != n) return "bone weights are not one per vertex";
  for (size_t s = 0; s < subMeshes_.size(); ++s)
    if (!IndicesValid(subMeshes_[s], n)) return "sub-mesh " + std::to_string(s) + " has an index outside the vertices";
  for (const BlendShape& b : blendShapes_)
    if (b.deltaVertices.size() != n) return "blend shape '" + b.name + "' is not one delta per vertex";
  // Entries with zero weight may hold any bone number. With four bind poses, a positive weight on
  // bone 4 is reported as "bone 4 of 4", since numbering starts at 0.
  for (const BoneWeight& w : boneWeights_)
    for (int k = 0; k < 4; ++k)
      if (w.weight[k] > 0 && static_cast<size_t>(w.boneIndex[k]) >= bindposes_.size())
        return "a bone weight names bone " + std::to_string(w.boneIndex[k]) + " of " + std::to_string(bindposes_.size());
  return {};
}

}  // namespace engine
