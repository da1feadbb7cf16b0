/*
 * Answers ray casts and bounds queries for a sphere, both from a world centre and radius derived
 * from the transform on each call, with nothing cached here.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/Geometry.h"

namespace engine {

ATELIER_REFLECT(SphereCollider) {
  b.Field("center", &SphereCollider::center_);
  b.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::WorldSphere(Vector3* center, float* radius) const {
  Transform* t = transform();
  // Absolute values keep the radius positive under mirroring: radius 0.5 with scale (1, -3, 2)
  // gives 1.5.
  Vector3 s = t->lossyScale();
  *center = t->TransformPoint(center_);
  *radius = std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool SphereCollider::CastRay(const Ray& ray, float maxDistance, RaycastHit* hit) const {
  Vector3 c;
  float r;
  WorldSphere(&c, &r);
  if (!physics_internal::IsFinite(c) || !std::isfinite(r) || r <= 0) return false;
  Vector3 oc = ray.origin - c;
  float b = Vector3::Dot(oc, ray.direction);
  float cc = oc.sqrMagnitude() - r * r;
  if (cc < 0) return false;  // starts inside
  float disc = b * b - cc;
  if (disc < 0) return false;
  // The nearer root, which relies on a unit direction. Origin 5 from the centre, radius 1, aimed
  // straight at it: b = -5, cc = 24, disc = 1, t = 4.
  float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return false;
  hit->distance = t;
  hit->point = ray.GetPoint(t);
  hit->normal = (hit->point - c).normalized();
  return true;
}

Bounds SphereCollider::ComputeBounds() const {
  Vector3 c;
  float r;
  WorldSphere(&c, &r);
  return Bounds(c, Vector3(2 * r, 2 * r, 2 * r));
}

}  // namespace engine
