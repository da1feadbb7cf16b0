#pragma once
// An axis-aligned box: centre and extents (half the size). Mesh and renderer bounds, camera framing.
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4;

struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
  }
  // Grows the size by `amount` along every axis.
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& b) const;
  Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
  float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
  // Slab test; distance is 0 when the origin is inside.
  bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
  bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
  // The axis-aligned box around this box carried through an affine matrix (local to world).
  Bounds Transformed(const Matrix4x4& m) const;
};

}  // namespace engine
