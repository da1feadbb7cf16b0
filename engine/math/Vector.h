/*
 * Plain float vectors passed and returned by value. The binary operators build new vectors, while
 * the compound forms change the left operand and return it. The static helpers are built on those
 * operators and on Dot and the magnitude functions, so they share the same limits. Equality is
 * approximate, and normalized() answers zero for a vector too short to have a usable direction.
 * Angles are in degrees.
 */
#pragma once
// Small value vectors (2, 3 and 4 components) in the engine's conventions: left-handed, Y up, Z forward.
#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Has no test for a zero divisor, so code that may divide by a length of 0 checks first, as
  // normalized and MoveTowards do.
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Engine equality: squared distance below 1e-10.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing.
  // Callers can therefore test the result for zero to detect a missing direction.
  Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // With t outside 0..1 the result runs past the ends: from (0, 0) to (2, 0), t = 1.5 gives (3,
  // 0).
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    Vector2 d = target - current;
    float m = d.magnitude();
    // Landing exactly on the target when it is within reach prevents overshoot. The zero test
    // matters for a negative maxDistance, where d / m would be 0 / 0. From (0, 0) to (3, 4) with
    // maxDistance 1, m is 5 and the result is (0.6, 0.8).
    return m <= maxDistance || m == 0.0f ? target : current + d / m * maxDistance;
  }
  // Unsigned angle in degrees.
  static float Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // If either vector has no length there is no angle to measure, and the division below would
    // fail, so the answer is 0.
    if (denom < 1e-15f) return 0.0f;
    float c = Dot(from, to) / denom;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN,
    // hence the clamp. The factor turns radians into degrees: (1, 0) and (0, 1) give c = 0 and
    // about 90.
    return std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c)) * 57.29578f;
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Implicit, with z set to 0. The way back to Vector2 is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // The tolerance is absolute and not transitive: x values 0 and 0.000009 compare equal, as do
  // 0.000009 and 0.000018, but 0 and 0.000018 do not. Do not use it for hashing or ordered keys.
  bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // Any index other than 0 or 1 selects z; there is no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
  explicit operator Vector2() const { return {x, y}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments negates the result. right() crossed with up()
  // gives (0, 0, 1), which is forward(). Parallel vectors give zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  // Unsigned angle in degrees.
  static float Angle(Vector3 from, Vector3 to);
  // Angle in degrees, positive when turning clockwise seen from the tip of `axis` (left-handed).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // The normal must have unit length, or the result is scaled wrongly; its sign does not matter.
  // Direction (1, -1, 0) on normal (0, 1, 0) has a dot of -1 and becomes (1, 1, 0).
  static Vector3 Reflect(Vector3 direction, Vector3 normal) { return direction - normal * (2.0f * Dot(normal, direction)); }
  // Critically damped spring towards target; `velocity` carries over between calls.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  bool operator==(Vector4 o) const { Vector4 d = *this - o; return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f; }
  // Any index other than 0, 1 or 2 selects w.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  // Drops w without dividing by it, so a projected point needs that division done beforehand.
  explicit operator Vector3() const { return {x, y, z}; }
};

}  // namespace engine
