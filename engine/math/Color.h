/*
 * Holds a colour as four plain floats with channel-by-channel arithmetic. The operators don't
 * clamp, so results can leave 0..1, and alpha is added and scaled like the other channels.
 */
#pragma once
// RGBA colour, floats 0..1.

namespace engine {

struct Color {
  // The default is opaque black, unlike clear(), whose alpha is 0.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Engine colour equality: squared distance over the four channels below 1e-10.
  bool operator==(Color o) const {
    // A step of 1/255 in one channel squares to about 1.5e-5, so it still counts as different.
    Color d = *this - o;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
  }
  static Color Lerp(Color a, Color b, float t);
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
};

}  // namespace engine
