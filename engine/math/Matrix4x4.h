#pragma once
// 4x4 matrix, m[row][col], acting on column vectors (p' = M p).
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
  static Matrix4x4 Rotate(Quaternion r) { return TRS(Vector3::zero(), r, Vector3::one()); }
  static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
  // Perspective projection (vertical fov in degrees) to clip space with z in [-1, 1]; view looks along +z.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;      // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine
  Vector3 MultiplyVector(Vector3 v) const;     // no translation
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
  Vector3 GetColumn3(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
};

}  // namespace engine
