#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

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
    out->sparse_.clear();
    out->boneWeights_.clear();
    out->bindposes_.clear();
    out->boneNames_.clear();
  }

  // Blend shapes on top of the rest pose.
  out->vertices_.resize(n);
  std::memcpy(out->vertices_.data(), src->vertices_.data(), n * sizeof(Vector3));
  if (withNormals) {
    out->normals_.resize(n);
    std::memcpy(out->normals_.data(), src->normals_.data(), n * sizeof(Vector3));
  } else {
    out->normals_.clear();
  }
  Vector3* v = out->vertices_.data();
  Vector3* nr = withNormals ? out->normals_.data() : nullptr;
  const size_t shapes = std::min(weights_.size(), src->sparse_.size());
  for (size_t s = 0; s < shapes; ++s) {
    float w = weights_[s];
    if (w == 0.0f) continue;
    w *= 0.01f;
    const std::vector<Mesh::ShapeDelta>& deltas = src->sparse_[s];
    if (nr) {
      for (const Mesh::ShapeDelta& d : deltas) {
        Vector3& p = v[d.vertex];
        p.x += d.position.x * w;
        p.y += d.position.y * w;
        p.z += d.position.z * w;
        Vector3& q = nr[d.vertex];
        q.x += d.normal.x * w;
        q.y += d.normal.y * w;
        q.z += d.normal.z * w;
      }
    } else {
      for (const Mesh::ShapeDelta& d : deltas) {
        Vector3& p = v[d.vertex];
        p.x += d.position.x * w;
        p.y += d.position.y * w;
        p.z += d.position.z * w;
      }
    }
  }

  // Linear blend skinning into this renderer's local space.
  if (src->isSkinned() && src->boneWeights_.size() == n && !bones_.empty()) {
    const size_t boneCount = src->bindposes_.size();
    skinMatrices_.resize(boneCount);
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (size_t b = 0; b < boneCount; ++b) {
      Transform* bone = b < bones_.size() ? bones_[b].get() : nullptr;
      // A missing bone leaves its share of the vertex where the mesh has it.
      skinMatrices_[b] = bone ? toLocal * bone->localToWorldMatrix() * src->bindposes_[b] : Matrix4x4::identity();
    }
    const BoneWeight* bw = src->boneWeights_.data();
    const Matrix4x4* mats = skinMatrices_.data();
    for (size_t i = 0; i < n; ++i) {
      const BoneWeight& w = bw[i];
      float m[3][4] = {};
      float total = 0;
      for (int k = 0; k < 4; ++k) {
        float wk = w.weight[k];
        if (wk <= 0.0f) continue;
        size_t bi = static_cast<size_t>(w.boneIndex[k]);
        if (bi >= boneCount) continue;
        total += wk;
        const Matrix4x4& M = mats[bi];
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 4; ++c) m[r][c] += M.m[r][c] * wk;
      }
      if (total <= 0.0f) continue;  // no usable bone: unskinned
      if (total < 0.9999f) {
        // Weights to unknown bones: their share stays at the rest position.
        float rest = 1.0f - total;
        for (int r = 0; r < 3; ++r) m[r][r] += rest;
      }
      Vector3 p = v[i];
      v[i] = {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
              m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
              m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
      if (nr) {
        Vector3 q = nr[i];
        nr[i] = {m[0][0] * q.x + m[0][1] * q.y + m[0][2] * q.z, m[1][0] * q.x + m[1][1] * q.y + m[1][2] * q.z,
                 m[2][0] * q.x + m[2][1] * q.y + m[2][2] * q.z};
      }
    }
  }

  out->RecalculateBounds();
  out->Touch();
  out->bakedFrom_ = src->GetInstanceID();
  out->bakedFromVersion_ = src->version_;
  out->bakedVersion_ = out->version_;
}

// ---------------------------------------------------------------- bounds and drawing

Bounds SkinnedMeshRenderer::localBounds() const {
  Mesh* m = mesh_.get();
  return m ? m->bounds() : Bounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
  return localBounds().Transformed(localToWorldMatrix());
}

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
