#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/Geometry.h"

namespace engine {

ATELIER_REFLECT(BoxCollider) {
  b.Field("center", &BoxCollider::center_);
  b.Field("size", &BoxCollider::size_);
}

namespace {
Vector3 Half(Vector3 size) { return {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f}; }
}  // namespace

bool BoxCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit* hit) const {
  // In local space the box is axis-aligned. The local ray keeps the world parameter (the map is
  // affine), so t is the world distance along the unit world direction.
  Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
  Vector3 d = toLocal.MultiplyVector(ray.direction);
  if (!physics_internal::IsFinite(o) || !physics_internal::IsFinite(d) || d.sqrMagnitude() == 0) return false;
  Vector3 half = Half(size_);
  Vector3 mn = center_ - half, mx = center_ + half;

  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    float t1 = (mn[i] - o[i]) / d[i], t2 = (mx[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
    }
    if (t2 < tFar) tFar = t2;
  }
  // A ray that starts inside (tNear < 0) does not hit the box, as with every solid collider.
  if (axis < 0 || tNear > tFar || tNear < 0 || tNear > maxDistance) return false;

  Vector3 n;
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  hit->distance = tNear;
  hit->point = ray.GetPoint(tNear);
  hit->normal = physics_internal::NormalToWorld(toLocal, n);
  return true;
}

Bounds BoxCollider::ComputeBounds() const {
  Vector3 half = Half(size_);
  return physics_internal::BoundsToWorld(transform()->localToWorldMatrix(), center_ - half, center_ + half);
}

}  // namespace engine
