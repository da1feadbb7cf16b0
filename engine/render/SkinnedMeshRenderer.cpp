#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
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

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
  mesh_.Reset(mesh);
  SyncWeights();
  ++deformVersion_;
}

void SkinnedMeshRenderer::SyncWeights() {
  Mesh* m = mesh_.get();
  if (m && weights_.size() > static_cast<size_t>(m->blendShapeCount())) weights_.resize(static_cast<size_t>(m->blendShapeCount()));
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones) {
  bones_ = std::move(bones);
  ++deformVersion_;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.assign(bones.begin(), bones.end());
  ++deformVersion_;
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
  ++deformVersion_;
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
  ++deformVersion_;
}

// ---------------------------------------------------------------- baking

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

  // Skinning matrices: from each bone's bind pose to this renderer's local space.
  const bool skin = src->isSkinned() && src->boneWeights_.size() == n && !bones_.empty();
  if (skin) {
    const size_t boneCount = src->bindposes_.size();
    skinColumns_.resize(boneCount * 16);
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (size_t b = 0; b < boneCount; ++b) {
      Transform* bone = b < bones_.size() ? bones_[b].get() : nullptr;
      // A missing bone leaves its share of the vertex where the mesh has it.
      Matrix4x4 m = bone ? toLocal * bone->localToWorldMatrix() * src->bindposes_[b] : Matrix4x4::identity();
      float* c = &skinColumns_[b * 16];
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) c[col * 4 + row] = row < 3 ? m.m[row][col] : 0.0f;
    }
  }

  // Block by block, so each block's vertices stay in the cache through copy, shapes, skinning
  // and bounds.
  constexpr size_t kBlock = 1024;
  const float* baseV = &src->vertices_[0].x;
  const float* baseN = withNormals ? &src->normals_[0].x : nullptr;
  float* vf = &out->vertices_[0].x;
  float* nf = withNormals ? &out->normals_[0].x : nullptr;
  float mn[3] = {baseV[0], baseV[1], baseV[2]}, mx[3] = {mn[0], mn[1], mn[2]};
  bool first = true;
  for (size_t b0 = 0; b0 < n; b0 += kBlock) {
    const size_t b1 = std::min(n, b0 + kBlock);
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

    if (skin) SkinBlock(src, b0, b1, vf, nf);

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

// Linear blend skinning of vertices [b0, b1) in place: the vertex's bone matrices blended by its
// weights, then applied. Weights on unknown bones keep their share at the rest position.
void SkinnedMeshRenderer::SkinBlock(const Mesh* src, size_t b0, size_t b1, float* vf, float* nf) const {
  const size_t boneCount = skinColumns_.size() / 16;
  const BoneWeight* bw = src->boneWeights_.data();
  const float* cols = skinColumns_.data();
  for (size_t i = b0; i < b1; ++i) {
    const BoneWeight& w = bw[i];
#if defined(__SSE__)
    __m128 c0 = _mm_setzero_ps(), c1 = c0, c2 = c0, c3 = c0;
    float total = 0;
    for (int k = 0; k < 4; ++k) {
      const float wk = w.weight[k];
      const auto bi = static_cast<size_t>(w.boneIndex[k]);
      if (!(wk > 0.0f) || bi >= boneCount) continue;
      total += wk;
      const __m128 s = _mm_set1_ps(wk);
      const float* c = cols + bi * 16;
      c0 = _mm_add_ps(c0, _mm_mul_ps(_mm_loadu_ps(c), s));
      c1 = _mm_add_ps(c1, _mm_mul_ps(_mm_loadu_ps(c + 4), s));
      c2 = _mm_add_ps(c2, _mm_mul_ps(_mm_loadu_ps(c + 8), s));
      c3 = _mm_add_ps(c3, _mm_mul_ps(_mm_loadu_ps(c + 12), s));
    }
    if (total <= 0.0f) continue;  // no usable bone: unskinned
    if (total < 0.9999f) {
      const float rest = 1.0f - total;
      c0 = _mm_add_ps(c0, _mm_setr_ps(rest, 0, 0, 0));
      c1 = _mm_add_ps(c1, _mm_setr_ps(0, rest, 0, 0));
      c2 = _mm_add_ps(c2, _mm_setr_ps(0, 0, rest, 0));
    }
    alignas(16) float r[4];
    float* p = vf + i * 3;
    __m128 pv = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(p[0])), _mm_mul_ps(c1, _mm_set1_ps(p[1]))),
                           _mm_add_ps(_mm_mul_ps(c2, _mm_set1_ps(p[2])), c3));
    _mm_store_ps(r, pv);
    p[0] = r[0];
    p[1] = r[1];
    p[2] = r[2];
    if (nf) {
      float* q = nf + i * 3;
      __m128 nv = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(q[0])), _mm_mul_ps(c1, _mm_set1_ps(q[1]))),
                             _mm_mul_ps(c2, _mm_set1_ps(q[2])));
      _mm_store_ps(r, nv);
      q[0] = r[0];
      q[1] = r[1];
      q[2] = r[2];
    }
#else
    float m[16] = {};
    float total = 0;
    for (int k = 0; k < 4; ++k) {
      const float wk = w.weight[k];
      const auto bi = static_cast<size_t>(w.boneIndex[k]);
      if (!(wk > 0.0f) || bi >= boneCount) continue;
      total += wk;
      const float* c = cols + bi * 16;
      for (int j = 0; j < 16; ++j) m[j] += c[j] * wk;
    }
    if (total <= 0.0f) continue;
    if (total < 0.9999f) {
      const float rest = 1.0f - total;
      m[0] += rest;
      m[5] += rest;
      m[10] += rest;
    }
    float* p = vf + i * 3;
    const float x = p[0], y = p[1], z = p[2];
    for (int row = 0; row < 3; ++row) p[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    if (nf) {
      float* q = nf + i * 3;
      const float a = q[0], b = q[1], c = q[2];
      for (int row = 0; row < 3; ++row) q[row] = m[row] * a + m[4 + row] * b + m[8 + row] * c;
    }
#endif
  }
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
  BakeMesh(drawMesh_.get());
  return drawMesh_.get();
}

}  // namespace engine
