#pragma once
// An infinite plane: unit normal and signed distance, points p with Dot(normal, p) + distance = 0.
#include <cmath>

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

struct Plane {
  Vector3 normal = Vector3::up();
  float distance = 0;
  Plane() = default;
  Plane(Vector3 n, float d) : normal(n.normalized()), distance(d) {}
  Plane(Vector3 n, Vector3 point) : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}

  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
  // Distance along the ray to the plane; false when parallel or behind the origin (enter is then
  // the signed distance, 0 when parallel).
  bool Raycast(const Ray& ray, float* enter) const {
    float denom = Vector3::Dot(ray.direction, normal);
    float num = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(denom) < 1e-6f) {
      *enter = 0.0f;
      return false;
    }
    *enter = num / denom;
    return *enter > 0.0f;
  }
};

}  // namespace engine
