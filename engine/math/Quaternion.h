#pragma once
// Rotations. Euler angles are degrees applied Z first, then X, then Y; eulerAngles reads back in [0, 360).
#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  // Equal when the two rotate alike (dot close to ±1).
  bool operator==(Quaternion o) const;

  Vector3 eulerAngles() const;
  Quaternion normalized() const;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Inverse(Quaternion q);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // From an orthonormal basis given as the three columns.
  static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward);
};

}  // namespace engine
