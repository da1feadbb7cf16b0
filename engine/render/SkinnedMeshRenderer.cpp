// The skinned renderer: its weights and bones, the bake, the per-vertex query that repeats the
// bake's arithmetic for chosen vertices, and the draw mesh baked only when its inputs changed.
// Sections: [weights and bones] [baking] [vertex queries] [bounds and drawing]
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/internal/VertexMath.h"  // also brings the SSE intrinsics when available

namespace engine {

ATELIER_REFLECT(SkinnedMeshRenderer) {
  b.Field("sharedMesh", &SkinnedMeshRenderer::mesh_)
      .Field("bones", &SkinnedMeshRenderer::bones_)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone_)
      .Field("blendShapeWeights", &SkinnedMeshRenderer::weights_);
}

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

namespace {
std::string Owner(const Component* c) { return c->gameObject() ? c->gameObject()->name() : std::string("?"); }

Transform* FindDescendant(Transform* t, const std::string& name) {
  if (t->gameObject() && t->gameObject()->name() == name) return t;
  for (int i = 0; i < t->childCount(); ++i)
    if (Transform* found = FindDescendant(t->GetChild(i), name)) return found;
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- weights and bones

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
  mesh_.Reset(mesh);
  SyncWeights();
}

void SkinnedMeshRenderer::SyncWeights() {
  Mesh* m = mesh_.get();
  if (m && weights_.size() > static_cast<size_t>(m->blendShapeCount())) weights_.resize(static_cast<size_t>(m->blendShapeCount()));
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones) {
  bones_ = std::move(bones);
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.assign(bones.begin(), bones.end());
}

int SkinnedMeshRenderer::BindBonesByName(Transform* root) {
  Mesh* m = mesh_.get();
  if (!m || !root) return 0;
  const auto& names = m->boneNames();
  bones_.assign(names.size(), Ref<Transform>());
  int found = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (Transform* t = FindDescendant(root, names[i])) {
      bones_[i].Reset(t);
      ++found;
    }
  return found;
}

int SkinnedMeshRenderer::blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= blendShapeCount()) {
    Log::Error("SkinnedMeshRenderer on '" + Owner(this) + "': no blend shape " + std::to_string(index) + " (the mesh has " +
               std::to_string(blendShapeCount()) + ")");
    return 0.0f;
  }
  return static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= blendShapeCount()) {
    Log::Error("SkinnedMeshRenderer on '" + Owner(this) + "': no blend shape " + std::to_string(index) + " (the mesh has " +
               std::to_string(blendShapeCount()) + "); weight not set");
    return;
  }
  if (static_cast<size_t>(index) >= weights_.size()) weights_.resize(static_cast<size_t>(blendShapeCount()), 0.0f);
  if (weights_[static_cast<size_t>(index)] == weight) return;
  weights_[static_cast<size_t>(index)] = weight;
}

// ---------------------------------------------------------------- baking

namespace {

// Vertices per block of the bake. A vertex query repeats the bake's choices for the vertex's block,
// so both give the same bits.
constexpr size_t kBakeBlock = 1024;

// A vertex's skinning matrix being blended: influences added with their weights, the rest of a
// weight sum below 1 as identity, then applied to the position and normal.
#if defined(__SSE__)
struct SkinBlend {
  __m128 c0 = _mm_setzero_ps(), c1 = c0, c2 = c0, c3 = c0;  // columns

  void Add(const float* c, float wk) {
    const __m128 s = _mm_set1_ps(wk);
    c0 = _mm_add_ps(c0, _mm_mul_ps(_mm_loadu_ps(c), s));
    c1 = _mm_add_ps(c1, _mm_mul_ps(_mm_loadu_ps(c + 4), s));
    c2 = _mm_add_ps(c2, _mm_mul_ps(_mm_loadu_ps(c + 8), s));
    c3 = _mm_add_ps(c3, _mm_mul_ps(_mm_loadu_ps(c + 12), s));
  }
  void AddIdentity(float rest) {
    c0 = _mm_add_ps(c0, _mm_setr_ps(rest, 0, 0, 0));
    c1 = _mm_add_ps(c1, _mm_setr_ps(0, rest, 0, 0));
    c2 = _mm_add_ps(c2, _mm_setr_ps(0, 0, rest, 0));
  }
  void Apply(float* p, float* n) const {
    alignas(16) float r[4];
    __m128 pv = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(p[0])), _mm_mul_ps(c1, _mm_set1_ps(p[1]))),
                           _mm_add_ps(_mm_mul_ps(c2, _mm_set1_ps(p[2])), c3));
    _mm_store_ps(r, pv);
    p[0] = r[0];
    p[1] = r[1];
    p[2] = r[2];
    if (!n) return;
    __m128 nv = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(n[0])), _mm_mul_ps(c1, _mm_set1_ps(n[1]))),
                           _mm_mul_ps(c2, _mm_set1_ps(n[2])));
    _mm_store_ps(r, nv);
    n[0] = r[0];
    n[1] = r[1];
    n[2] = r[2];
  }
};
#else
struct SkinBlend {
  float m[16] = {};  // column-major

  void Add(const float* c, float wk) {
    for (int j = 0; j < 16; ++j) m[j] += c[j] * wk;
  }
  void AddIdentity(float rest) {
    m[0] += rest;
    m[5] += rest;
    m[10] += rest;
  }
  void Apply(float* p, float* n) const {
    const float x = p[0], y = p[1], z = p[2];
    for (int row = 0; row < 3; ++row) p[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    if (!n) return;
    const float a = n[0], b = n[1], c = n[2];
    for (int row = 0; row < 3; ++row) n[row] = m[row] * a + m[4 + row] * b + m[8 + row] * c;
  }
};
#endif

// Linear blend skinning of one vertex in place: its bone matrices (`cols`, sixteen floats per bone)
// blended by its weights, then applied. Weights on unknown bones keep their share at the rest
// position. `n` is null without normals.
inline void SkinVertex(const float* cols, size_t boneCount, const BoneWeight& w, float* p, float* n) {
  SkinBlend blend;
  float total = 0;
  for (int k = 0; k < 4; ++k) {
    const auto bi = static_cast<size_t>(w.boneIndex[k]);
    if (!(w.weight[k] > 0.0f) || bi >= boneCount) continue;
    total += w.weight[k];
    blend.Add(cols + bi * 16, w.weight[k]);
  }
  if (total <= 0.0f) return;  // no usable bone: unskinned
  if (total < 0.9999f) blend.AddIdentity(1.0f - total);
  blend.Apply(p, n);
}

// Skins vertices [b0, b1) in place; kept out of the bake's body, whose registers it would share.
template <bool kNormals>
[[gnu::noinline]] void SkinRange(const float* cols, size_t boneCount, const BoneWeight* bw, size_t b0, size_t b1,
                                 float* vf, float* nf) {
  for (size_t i = b0; i < b1; ++i) SkinVertex(cols, boneCount, bw[i], vf + i * 3, kNormals ? nf + i * 3 : nullptr);
}

bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

}  // namespace

void SkinnedMeshRenderer::BakeMesh(Mesh* out) {
  Mesh* src = mesh_.get();
  if (!out) return;
  if (!src) {
    out->Clear();
    return;
  }
  if (out == src) {
    Log::Error("SkinnedMeshRenderer on '" + Owner(this) + "': BakeMesh into its own shared mesh; give it another mesh");
    return;
  }
  Bake(out, *src, PrepareSkin(*src));
}

bool SkinnedMeshRenderer::Skins(const Mesh& src) const {
  return src.isSkinned() && src.boneWeights_.size() == src.vertices_.size() && !bones_.empty();
}

void SkinnedMeshRenderer::BoneColumns(const Mesh& src, size_t b, const Matrix4x4& toLocal, float* c) const {
  Transform* bone = b < bones_.size() ? bones_[b].get() : nullptr;
  // A missing bone leaves its share of the vertex where the mesh has it.
  Matrix4x4 m = bone ? toLocal * bone->localToWorldMatrix() * src.bindposes_[b] : Matrix4x4::identity();
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) c[col * 4 + row] = row < 3 ? m.m[row][col] : 0.0f;
}

bool SkinnedMeshRenderer::PrepareSkin(const Mesh& src) {
  if (!Skins(src)) {
    skinColumns_.clear();
    return false;
  }
  const size_t boneCount = src.bindposes_.size();
  skinColumns_.resize(boneCount * 16);
  const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  for (size_t b = 0; b < boneCount; ++b) BoneColumns(src, b, toLocal, &skinColumns_[b * 16]);
  return true;
}

// The bake proper, with skinColumns_ ready when `skin`.
void SkinnedMeshRenderer::Bake(Mesh* out, const Mesh& srcMesh, bool skin) {
  const Mesh* src = &srcMesh;
  const size_t n = src->vertices_.size();
  const bool withNormals = src->normals_.size() == n && n > 0;

  // Topology (uv, triangles) only when the output did not come from this very source version.
  bool sameTopology = out->bakedFrom_ == src->GetInstanceID() && out->bakedFromVersion_ == src->version_ &&
                      out->bakedVersion_ == out->version_ && out->vertices_.size() == n;
  if (!sameTopology) {
    out->uv_ = src->uv_;
    out->subMeshes_ = src->subMeshes_;
    out->blendShapes_.clear();
    out->packed_.clear();
    out->boneWeights_.clear();
    out->bindposes_.clear();
    out->boneNames_.clear();
  }

  out->vertices_.resize(n);
  if (withNormals) out->normals_.resize(n);
  else out->normals_.clear();
  if (n == 0) {
    out->bounds_ = {};
    FinishBake(out, src);
    return;
  }

  // The shapes that move anything, each with a cursor over its runs of vertices.
  const size_t shapeCount = std::min(weights_.size(), src->packed_.size());
  activeShapes_.clear();
  for (size_t s = 0; s < shapeCount; ++s)
    if (weights_[s] != 0.0f && !src->packed_[s].spans.empty()) activeShapes_.push_back({static_cast<int>(s), 0});

  // Block by block, so each block's vertices stay in the cache through copy, shapes, skinning
  // and bounds.
  const size_t boneCount = skinColumns_.size() / 16;
  const float* baseV = &src->vertices_[0].x;
  const float* baseN = withNormals ? &src->normals_[0].x : nullptr;
  float* vf = &out->vertices_[0].x;
  float* nf = withNormals ? &out->normals_[0].x : nullptr;
  float mn[3] = {baseV[0], baseV[1], baseV[2]}, mx[3] = {mn[0], mn[1], mn[2]};
  bool first = true;
  for (size_t b0 = 0; b0 < n; b0 += kBakeBlock) {
    const size_t b1 = std::min(n, b0 + kBakeBlock);
    // A shape whose run covers the whole block writes base + delta at once instead of a copy
    // followed by an add (garment shapes move regions, so this is the common case).
    const ActiveShape* covering = nullptr;
    for (const ActiveShape& a : activeShapes_) {
      const Mesh::PackedShape& shape = src->packed_[static_cast<size_t>(a.shape)];
      if (a.span >= shape.spans.size()) continue;
      const Mesh::ShapeSpan& span = shape.spans[a.span];
      if (static_cast<size_t>(span.start) <= b0 && static_cast<size_t>(span.start + span.count) >= b1) {
        covering = &a;
        break;
      }
    }
    const size_t blockFloats = (b1 - b0) * 3;
    if (covering) {
      const Mesh::PackedShape& shape = src->packed_[static_cast<size_t>(covering->shape)];
      const Mesh::ShapeSpan& span = shape.spans[covering->span];
      const float w = weights_[static_cast<size_t>(covering->shape)] * 0.01f;
      const size_t from = (static_cast<size_t>(span.offset) + (b0 - static_cast<size_t>(span.start))) * 3;
      internal::SetScaled(vf + b0 * 3, baseV + b0 * 3, shape.positions.data() + from, blockFloats, w);
      if (nf && !shape.normals.empty())
        internal::SetScaled(nf + b0 * 3, baseN + b0 * 3, shape.normals.data() + from, blockFloats, w);
      else if (nf)
        std::memcpy(nf + b0 * 3, baseN + b0 * 3, blockFloats * sizeof(float));
    } else {
      std::memcpy(vf + b0 * 3, baseV + b0 * 3, blockFloats * sizeof(float));
      if (nf) std::memcpy(nf + b0 * 3, baseN + b0 * 3, blockFloats * sizeof(float));
    }

    for (ActiveShape& a : activeShapes_) {
      const Mesh::PackedShape& shape = src->packed_[static_cast<size_t>(a.shape)];
      const float w = weights_[static_cast<size_t>(a.shape)] * 0.01f;
      const bool shapeNormals = nf && !shape.normals.empty();
      while (a.span < shape.spans.size()) {
        const Mesh::ShapeSpan& span = shape.spans[a.span];
        const size_t s0 = static_cast<size_t>(span.start), s1 = s0 + static_cast<size_t>(span.count);
        if (s0 >= b1) break;
        const size_t lo = std::max(s0, b0), hi = std::min(s1, b1);
        if (lo < hi && &a != covering) {
          const size_t from = (static_cast<size_t>(span.offset) + (lo - s0)) * 3;
          internal::AddScaled(vf + lo * 3, shape.positions.data() + from, (hi - lo) * 3, w);
          if (shapeNormals) internal::AddScaled(nf + lo * 3, shape.normals.data() + from, (hi - lo) * 3, w);
        }
        if (s1 > b1) break;  // goes on in the next block
        ++a.span;
      }
    }

    if (skin && nf) SkinRange<true>(skinColumns_.data(), boneCount, src->boneWeights_.data(), b0, b1, vf, nf);
    else if (skin) SkinRange<false>(skinColumns_.data(), boneCount, src->boneWeights_.data(), b0, b1, vf, nf);

    if (first) {
      mn[0] = mx[0] = vf[b0 * 3];
      mn[1] = mx[1] = vf[b0 * 3 + 1];
      mn[2] = mx[2] = vf[b0 * 3 + 2];
      first = false;
    }
    internal::GrowMinMax(vf + b0 * 3, b1 - b0, mn, mx);
  }
  out->bounds_.SetMinMax({mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]});
  FinishBake(out, src);
}

void SkinnedMeshRenderer::FinishBake(Mesh* out, const Mesh* src) {
  out->Touch();
  out->bakedFrom_ = src->GetInstanceID();
  out->bakedFromVersion_ = src->version_;
  out->bakedVersion_ = out->version_;
}

// ---------------------------------------------------------------- vertex queries

// Each vertex goes through the bake's steps in the bake's order: the shape covering its whole
// block first (base + delta), the other shapes added in index order, then skinning with only
// that vertex's bones.
bool SkinnedMeshRenderer::GetDeformedVertices(std::span<const int> indices, std::span<Vector3> positions,
                                              std::span<Vector3> normals, std::span<const ShapeWeight> weights) const {
  assert(positions.size() == indices.size() && "GetDeformedVertices: give one position per index");
  assert((normals.empty() || normals.size() == indices.size()) &&
         "GetDeformedVertices: give no normals or one per index");
  const Mesh* src = mesh_.get();
  if (!src) return false;
  const size_t n = src->vertices_.size();
  for (int i : indices)
    if (i < 0 || static_cast<size_t>(i) >= n) return false;
  const bool withNormals = src->normals_.size() == n;
  const bool skin = Skins(*src);
  const size_t boneCount = skin ? src->bindposes_.size() : 0;
  const Matrix4x4 toLocal = skin ? transform()->worldToLocalMatrix() : Matrix4x4::identity();
  const size_t shapeCount = src->packed_.size();

  auto weightOf = [&](size_t s) {
    for (size_t k = weights.size(); k-- > 0;)
      if (weights[k].shape == static_cast<int>(s)) return weights[k].weight;
    return s < weights_.size() ? weights_[s] : 0.0f;
  };
  // The run of a shape that holds vertex v, or null.
  auto runAt = [](const Mesh::PackedShape& shape, size_t v) -> const Mesh::ShapeSpan* {
    auto it = std::upper_bound(shape.spans.begin(), shape.spans.end(), v,
                               [](size_t x, const Mesh::ShapeSpan& span) { return x < static_cast<size_t>(span.start); });
    if (it == shape.spans.begin()) return nullptr;
    --it;
    return v < static_cast<size_t>(it->start + it->count) ? &*it : nullptr;
  };

  for (size_t q = 0; q < indices.size(); ++q) {
    const auto i = static_cast<size_t>(indices[q]);
    const Vector3 v = src->vertices_[i];
    const Vector3 nv = withNormals ? src->normals_[i] : Vector3::zero();
    float p[3] = {v.x, v.y, v.z};
    float nr[3] = {nv.x, nv.y, nv.z};

    const size_t b0 = i / kBakeBlock * kBakeBlock, b1 = std::min(n, b0 + kBakeBlock);
    size_t covering = shapeCount;
    for (size_t s = 0; s < shapeCount && covering == shapeCount; ++s) {
      if (weightOf(s) == 0.0f) continue;
      const Mesh::ShapeSpan* run = runAt(src->packed_[s], b0);
      if (run && static_cast<size_t>(run->start + run->count) >= b1) covering = s;
    }
    // p += delta × w where shape s has a run over the vertex (the covering shape first, so its
    // sum is base + delta × w as in the bake).
    auto apply = [&](size_t s) {
      const float weight = weightOf(s);
      if (weight == 0.0f) return;
      const Mesh::PackedShape& shape = src->packed_[s];
      const Mesh::ShapeSpan* run = runAt(shape, i);
      if (!run) return;
      const float w = weight * 0.01f;
      const size_t from = (static_cast<size_t>(run->offset) + (i - static_cast<size_t>(run->start))) * 3;
      for (size_t k = 0; k < 3; ++k) p[k] = p[k] + shape.positions[from + k] * w;
      if (withNormals && !shape.normals.empty())
        for (size_t k = 0; k < 3; ++k) nr[k] = nr[k] + shape.normals[from + k] * w;
    };
    if (covering < shapeCount) apply(covering);
    for (size_t s = 0; s < shapeCount; ++s)
      if (s != covering) apply(s);

    if (skin) {
      // Only this vertex's bones: their columns in slots 0..3, the weights pointing at the slots.
      const BoneWeight& bw = src->boneWeights_[i];
      BoneWeight slots;
      alignas(16) float cols[4 * 16];
      for (int k = 0; k < 4; ++k) {
        const auto bi = static_cast<size_t>(bw.boneIndex[k]);
        slots.boneIndex[k] = k;
        slots.weight[k] = bw.weight[k] > 0.0f && bi < boneCount ? bw.weight[k] : 0.0f;
        if (slots.weight[k] > 0.0f) BoneColumns(*src, bi, toLocal, cols + k * 16);
      }
      SkinVertex(cols, 4, slots, p, withNormals ? nr : nullptr);
    }

    positions[q] = Vector3(p[0], p[1], p[2]);
    if (!normals.empty()) normals[q] = Vector3(nr[0], nr[1], nr[2]);
  }
  return true;
}

bool SkinnedMeshRenderer::GetDeformedVertex(int index, Vector3* position, std::span<const ShapeWeight> weights) const {
  return GetDeformedVertices(std::span<const int>(&index, 1), std::span<Vector3>(position, 1), {}, weights);
}

// ---------------------------------------------------------------- bounds and drawing

Bounds SkinnedMeshRenderer::localBounds() const {
  Mesh* m = mesh_.get();
  return m ? m->bounds() : Bounds();
}

Bounds SkinnedMeshRenderer::bounds() const { return localBounds().Transformed(localToWorldMatrix()); }

Mesh* SkinnedMeshRenderer::GetDrawMesh() {
  if (!mesh_) return nullptr;
  if (!drawMesh_) {
    drawMesh_ = std::make_unique<Mesh>();
    drawMesh_->SetName(mesh_->name() + " (baked)");
  }
  Mesh* out = drawMesh_.get();
  const Mesh& src = *mesh_;
  const bool skin = PrepareSkin(src);
  DrawnFrom& last = drawnFrom_;
  if (last.mesh == src.GetInstanceID() && last.meshVersion == src.version_ && last.drawVersion == out->version_ &&
      SameFloats(last.weights, weights_) && SameFloats(last.skin, skinColumns_))
    return out;
  Bake(out, src, skin);
  last.mesh = src.GetInstanceID();
  last.meshVersion = src.version_;
  last.drawVersion = out->version_;
  last.weights.assign(weights_.begin(), weights_.end());
  last.skin.assign(skinColumns_.begin(), skinColumns_.end());
  return out;
}

}  // namespace engine
