/*
 * Answers point, box and ray queries from the corners, which are rebuilt from centre and extents
 * on each call; touching faces count as contact.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Matrix4x4.h"

namespace engine {

bool Bounds::Contains(Vector3 p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
  Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  Vector3 mn = min(), mx = max();
  // Starting at 0 makes a box wholly behind the origin fail: x from -3 to -1, seen from 0 along
  // +x, gives tmax -1.
  float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    // Parallel to this slab: dividing by d would blow up, so the origin alone decides.
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[i] || o > mx[i]) return false;
      continue;
    }
    float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (distance) *distance = tmin;
  return true;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  Bounds b;
  b.center = m.MultiplyPoint3x4(center);
  // Absolute values add up the farthest corner per axis: a 45° turn of extents 1 and 1 gives 0.707
  // + 0.707 = 1.414.
  for (int r = 0; r < 3; ++r)
    b.extents[r] = std::fabs(m.m[r][0]) * extents.x + std::fabs(m.m[r][1]) * extents.y + std::fabs(m.m[r][2]) * extents.z;
  return b;
}

}  // namespace engine
