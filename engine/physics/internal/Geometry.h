#pragma once
// Small geometry shared by the colliders: normals and boxes through a transform's matrices.
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine::physics_internal {

// A local-space normal in world space: through the inverse transpose, so non-uniform scale keeps
// it perpendicular to the surface. Unit length (zero for a degenerate matrix).
inline Vector3 NormalToWorld(const Matrix4x4& worldToLocal, Vector3 n) {
  const auto& m = worldToLocal.m;
  Vector3 w{m[0][0] * n.x + m[1][0] * n.y + m[2][0] * n.z, m[0][1] * n.x + m[1][1] * n.y + m[2][1] * n.z,
            m[0][2] * n.x + m[1][2] * n.y + m[2][2] * n.z};
  return w.normalized();
}

// The world box around a local box (its eight corners through the matrix).
inline Bounds BoundsToWorld(const Matrix4x4& localToWorld, Vector3 mn, Vector3 mx) {
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
    Vector3 w = localToWorld.MultiplyPoint3x4(corner);
    if (i == 0) out = Bounds(w, Vector3::zero());
    else out.Encapsulate(w);
  }
  return out;
}

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace engine::physics_internal
