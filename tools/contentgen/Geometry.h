#pragma once
// Small vector maths for the mesh generator (kept apart from the engine: the tool links nothing
// but the standard library and tinygltf). Positions are glTF space: right-handed, +y up, and the
// models face -z (towards the camera of the stage).
#include <algorithm>
#include <cmath>

namespace contentgen {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
};

inline Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) {
  float l = Length(a);
  return l > 1e-12f ? a / l : Vec3{0, 1, 0};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float Radians(float deg) { return deg * kPi / 180.0f; }
// 1 at 0, falling smoothly to 0 at `radius`.
inline float Falloff(float d, float radius) {
  float t = Clamp01(1.0f - d / radius);
  return t * t * (3 - 2 * t);
}

// Rotation of p about an axis through `pivot` (right-handed, angle in radians).
inline Vec3 RotateAbout(Vec3 p, Vec3 pivot, Vec3 axis, float angle) {
  Vec3 v = p - pivot;
  Vec3 k = Normalize(axis);
  float c = std::cos(angle), s = std::sin(angle);
  Vec3 r = v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c));
  return pivot + r;
}

// Distance from p to the segment ab, and the segment parameter of the closest point.
inline float SegmentDistance(Vec3 p, Vec3 a, Vec3 b, float* tOut = nullptr) {
  Vec3 ab = b - a;
  float len2 = Dot(ab, ab);
  float t = len2 > 0 ? Clamp01(Dot(p - a, ab) / len2) : 0.0f;
  if (tOut) *tOut = t;
  return Length(p - (a + ab * t));
}

}  // namespace contentgen
