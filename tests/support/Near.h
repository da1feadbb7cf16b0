#pragma once
// The tests' one near-comparison of the engine's vectors, quaternions and colours: every component
// within `tolerance` of the expected one (EXPECT_NEAR's rule), both values printed on failure and
// the failure reported at the caller's line:
//   EXPECT_TRUE(Near(transform->position(), {0, 1, -5}));
//   EXPECT_TRUE(Near(color, expected, 1.0f / 255)) << "pixel " << i;
// Quaternions compare component by component: q and -q (the same rotation) are not near.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace atelier::test {

namespace near_detail {

inline std::array<float, 2> Components(engine::Vector2 v) { return {v.x, v.y}; }
inline std::array<float, 3> Components(engine::Vector3 v) { return {v.x, v.y, v.z}; }
inline std::array<float, 4> Components(engine::Vector4 v) { return {v.x, v.y, v.z, v.w}; }
inline std::array<float, 4> Components(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline std::array<float, 4> Components(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

template <std::size_t N>
std::string Text(const std::array<float, N>& c) {
  std::ostringstream out;
  out.precision(9);  // enough digits to tell floats apart
  out << "(";
  for (std::size_t i = 0; i < N; ++i) out << (i ? ", " : "") << c[i];
  out << ")";
  return out.str();
}

template <class V>
::testing::AssertionResult Compare(const V& actual, const V& expected, float tolerance) {
  const auto a = Components(actual);
  const auto e = Components(expected);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const float difference = std::fabs(a[i] - e[i]);
    if (!(difference <= tolerance)) {  // NaN is never near
      return ::testing::AssertionFailure() << Text(a) << " is not within " << tolerance << " of " << Text(e)
                                           << " (component " << i << " is " << difference << " off)";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace near_detail

inline ::testing::AssertionResult Near(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-4f) {
  return near_detail::Compare(actual, expected, tolerance);
}
inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
  return near_detail::Compare(actual, expected, tolerance);
}
inline ::testing::AssertionResult Near(engine::Vector4 actual, engine::Vector4 expected, float tolerance = 1e-4f) {
  return near_detail::Compare(actual, expected, tolerance);
}
inline ::testing::AssertionResult Near(engine::Quaternion actual, engine::Quaternion expected, float tolerance = 1e-4f) {
  return near_detail::Compare(actual, expected, tolerance);
}
inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected, float tolerance = 1e-4f) {
  return near_detail::Compare(actual, expected, tolerance);
}

}  // namespace atelier::test
