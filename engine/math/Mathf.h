/*
 * Supplies stateless scalar functions for clamping, interpolation, wrapping and easing. The angle
 * functions work in degrees and build on one another: wrapping gives the shortest signed
 * difference, which then drives interpolation and stepping. The damped spring alone carries state
 * between calls, in a velocity that the caller must keep.
 */
#pragma once
// Scalar helpers shared by the math types and the game.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// a + b held to the 32-bit range: an amount at the limit (a stored value edited by hand) stays
// there instead of wrapping round.
inline std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}
// Widening a to 64 bits before adding keeps the sum exact: 2147483647 + 1 is then clamped back to
// 2147483647.
inline std::int32_t AddClamped(std::int32_t a, std::int32_t b) { return ClampToInt32(static_cast<std::int64_t>(a) + b); }
inline std::int32_t SubtractClamped(std::int32_t a, std::int32_t b) { return ClampToInt32(static_cast<std::int64_t>(a) - b); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: (10, 0, 2.5) gives -7.5 / -10 = 0.75. Equal ends give 0 instead of
// dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the values, about 0.001 near 1000. The Epsilon floor is needed
  // because the test is strict: without it 0 would not match 0.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
  // One full cycle is there and back, twice the length: with length 3, t = 4 gives 3 - |4 - 3| =
  // 2.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
// Rounds half to even, as the designers' tools do.
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }

// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the 340 becomes -20.
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Steps towards current + d, not target, to go the short way round. The result isn't wrapped:
  // 350 towards 10 by 5 gives 355, by 15 gives 365.
  return MoveTowards(current, current + d, maxDelta);
}
// Critically damped spring towards target; `velocity` carries over between calls.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = Infinity) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target limits the speed; the target is then moved to match, and
  // the real one is kept in original for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  if ((original - current > 0.0f) == (out > original)) {  // no overshoot
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
  }
  return out;
}

}  // namespace engine::Mathf
