/*
 * Casts rays against a mesh through a triangle hierarchy that is cached with copies of the mesh's
 * indices and uv. Queries are const, yet they first go through Current(), which rebuilds the cache
 * when the mesh's id or version no longer matches. CastRay then works in local space and turns the
 * result back into world space.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/physics/internal/TriangleBvh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ATELIER_REFLECT(MeshCollider) { b.Field("sharedMesh", &MeshCollider::sharedMesh_); }

MeshCollider::MeshCollider() : bvh_(std::make_unique<physics_internal::TriangleBvh>()) {}
MeshCollider::~MeshCollider() = default;

void MeshCollider::Awake() {
  // A mesh that is already set wins over the filter's.
  if (sharedMesh_) return;
  if (MeshFilter* filter = GetComponent<MeshFilter>()) sharedMesh_.Reset(filter->sharedMesh());
}

void MeshCollider::SetSharedMesh(Mesh* mesh) {
  sharedMesh_.Reset(mesh);
  Rebuild();
}

void MeshCollider::Rebuild() const {
  const Mesh* mesh = sharedMesh_.get();
  built_ = true;
  if (!mesh) {
    // Id 0 records a build without a mesh, which Current() compares against.
    builtId_ = 0;
    bvh_->Clear();
    indices_.clear();
    uv_.clear();
    return;
  }
  builtId_ = mesh->GetInstanceID();
  builtVersion_ = mesh->version();
  indices_ = mesh->triangles();
  uv_ = mesh->uv();
  // The uv are usable only with one per vertex. Otherwise they are dropped, and hits keep their
  // default textureCoord.
  if (uv_.size() != mesh->vertices().size()) uv_.clear();
  bvh_->Build(mesh->vertices(), indices_);
}

const physics_internal::TriangleBvh* MeshCollider::Current() const {
  const Mesh* mesh = sharedMesh_.get();
  // Due when nothing was built yet, when the mesh is another one or has a new version, or when the
  // mesh is gone but the last build had one.
  if (!built_ || (mesh ? mesh->GetInstanceID() != builtId_ || mesh->version() != builtVersion_ : builtId_ != 0))
    Rebuild();
  return mesh ? bvh_.get() : nullptr;
}

int MeshCollider::triangleCount() const {
  const physics_internal::TriangleBvh* bvh = Current();
  return bvh ? bvh->triangleCount() : 0;
}

bool MeshCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit* hit) const {
  const physics_internal::TriangleBvh* bvh = Current();
  if (!bvh || bvh->empty()) return false;
  // The local ray keeps the world parameter (affine map), so t is the world distance.
  Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
  Vector3 d = toLocal.MultiplyVector(ray.direction);
  if (!physics_internal::IsFinite(o) || !physics_internal::IsFinite(d) || d.sqrMagnitude() == 0) return false;
  physics_internal::TriangleHit th;
  if (!bvh->Raycast(o, d, maxDistance, &th)) return false;

  hit->distance = th.t;
  hit->point = ray.GetPoint(th.t);
  Vector3 n = physics_internal::NormalToWorld(toLocal, th.faceNormal);
  // Flips a normal that points along the ray: direction (0, 0, 1) with normal (0, 0, 1) gives (0,
  // 0, -1).
  hit->normal = Vector3::Dot(n, ray.direction) > 0 ? -n : n;
  hit->triangleIndex = th.triangle;
  // The three weights add up to 1: u = 0.2 and v = 0.3 leave 0.5 for the first corner.
  float w0 = 1.0f - th.u - th.v;
  hit->barycentricCoordinate = Vector3(w0, th.u, th.v);
  if (!uv_.empty()) {
    // Triangle 4 has its corners at indices 12, 13 and 14.
    const int* tri = &indices_[3 * th.triangle];
    hit->textureCoord = uv_[tri[0]] * w0 + uv_[tri[1]] * th.u + uv_[tri[2]] * th.v;
  }
  return true;
}

Bounds MeshCollider::ComputeBounds() const {
  const physics_internal::TriangleBvh* bvh = Current();
  if (!bvh || bvh->empty()) return Bounds(transform()->position(), Vector3::zero());
  Bounds local = bvh->bounds();
  return physics_internal::BoundsToWorld(transform()->localToWorldMatrix(), local.min(), local.max());
}

}  // namespace engine
