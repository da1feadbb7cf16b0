/*
 * Turns linear progress into eased progress and pairs the names of the Ease and LoopType values
 * with their enumerators. EvaluateEase keeps no state: a switch picks the formula, the power and
 * bounce families go through small helpers, and the rest is written out in place. ValueTween in
 * Tween.cpp compares the result with exactly 0 and 1 to set its end values, so the pinned ends of
 * the exponential and elastic curves matter there.
 */
#include "engine/tween/Ease.h"

#include <algorithm>  // Required for: std::max
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

// A new ease needs an entry here as well as a case in EvaluateEase; without the case it would run
// as linear.
ATELIER_REFLECT_ENUM(Ease) {
  e.Value("Linear", Ease::Linear)
      .Value("InSine", Ease::InSine)
      .Value("OutSine", Ease::OutSine)
      .Value("InOutSine", Ease::InOutSine)
      .Value("InQuad", Ease::InQuad)
      .Value("OutQuad", Ease::OutQuad)
      .Value("InOutQuad", Ease::InOutQuad)
      .Value("InCubic", Ease::InCubic)
      .Value("OutCubic", Ease::OutCubic)
      .Value("InOutCubic", Ease::InOutCubic)
      .Value("InQuart", Ease::InQuart)
      .Value("OutQuart", Ease::OutQuart)
      .Value("InOutQuart", Ease::InOutQuart)
      .Value("InQuint", Ease::InQuint)
      .Value("OutQuint", Ease::OutQuint)
      .Value("InOutQuint", Ease::InOutQuint)
      .Value("InExpo", Ease::InExpo)
      .Value("OutExpo", Ease::OutExpo)
      .Value("InOutExpo", Ease::InOutExpo)
      .Value("InCirc", Ease::InCirc)
      .Value("OutCirc", Ease::OutCirc)
      .Value("InOutCirc", Ease::InOutCirc)
      .Value("InBack", Ease::InBack)
      .Value("OutBack", Ease::OutBack)
      .Value("InOutBack", Ease::InOutBack)
      .Value("InElastic", Ease::InElastic)
      .Value("OutElastic", Ease::OutElastic)
      .Value("InOutElastic", Ease::InOutElastic)
      .Value("InBounce", Ease::InBounce)
      .Value("OutBounce", Ease::OutBounce)
      .Value("InOutBounce", Ease::InOutBounce);
}

ATELIER_REFLECT_ENUM(LoopType) {
  e.Value("Restart", LoopType::Restart).Value("Yoyo", LoopType::Yoyo).Value("Incremental", LoopType::Incremental);
}

namespace {

constexpr float kPi = Mathf::PI;

// Four parabolas of the same steepness; n equals d squared, so each piece meets the next at 1. The
// first rises from 0 to 1 at x = 1/d, the others dip to 0.75, 0.9375 and 0.984375 at their
// middles. At x = 1.5/d the shifted x is 0 and the result is 0.75. The last piece ends at x = 1,
// which is 2.75/d.
float OutBounce(float x) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (x < 1.0f / d) return n * x * x;
  if (x < 2.0f / d) {
    x -= 1.5f / d;
    return n * x * x + 0.75f;
  }
  if (x < 2.5f / d) {
    x -= 2.25f / d;
    return n * x * x + 0.9375f;
  }
  x -= 2.625f / d;
  return n * x * x + 0.984375f;
}

// In, out and in-out of a power curve.
float InPow(float x, int n) { return std::pow(x, static_cast<float>(n)); }
float OutPow(float x, int n) { return 1.0f - std::pow(1.0f - x, static_cast<float>(n)); }
// Both halves give 0.5 at x = 0.5, so there is no jump. With n = 2, x = 0.25 gives 2 * 0.0625 =
// 0.125 and x = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float x, int n) {
  float p = static_cast<float>(n);
  return x < 0.5f ? std::pow(2.0f, p - 1) * std::pow(x, p) : 1.0f - std::pow(-2.0f * x + 2.0f, p) / 2.0f;
}

}  // namespace

float EvaluateEase(Ease ease, float x, float s) {
  switch (ease) {
    case Ease::Linear: return x;
    case Ease::InSine: return 1.0f - std::cos(x * kPi / 2.0f);
    case Ease::OutSine: return std::sin(x * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * x) - 1.0f) / 2.0f;
    case Ease::InQuad: return InPow(x, 2);
    case Ease::OutQuad: return OutPow(x, 2);
    case Ease::InOutQuad: return InOutPow(x, 2);
    case Ease::InCubic: return InPow(x, 3);
    case Ease::OutCubic: return OutPow(x, 3);
    case Ease::InOutCubic: return InOutPow(x, 3);
    case Ease::InQuart: return InPow(x, 4);
    case Ease::OutQuart: return OutPow(x, 4);
    case Ease::InOutQuart: return InOutPow(x, 4);
    case Ease::InQuint: return InPow(x, 5);
    case Ease::OutQuint: return OutPow(x, 5);
    case Ease::InOutQuint: return InOutPow(x, 5);
    // The exponential curves never reach their ends on their own: pinned there.
    case Ease::InExpo: return x <= 0 ? 0.0f : (x >= 1 ? 1.0f : std::pow(2.0f, 10.0f * x - 10.0f));
    case Ease::OutExpo: return x >= 1 ? 1.0f : (x <= 0 ? 0.0f : 1.0f - std::pow(2.0f, -10.0f * x));
    case Ease::InOutExpo:
      if (x <= 0) return 0;
      if (x >= 1) return 1;
      return x < 0.5f ? std::pow(2.0f, 20.0f * x - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * x + 10.0f)) / 2.0f;
    // The max keeps rounding, or an x slightly past 1, from handing sqrt a negative number, which
    // would give NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x));
    case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (x - 1.0f) * (x - 1.0f)));
    case Ease::InOutCirc:
      return x < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * x * x))) / 2.0f
                      : (std::sqrt(std::max(0.0f, 1.0f - (-2.0f * x + 2.0f) * (-2.0f * x + 2.0f))) + 1.0f) / 2.0f;
    case Ease::InBack: return (s + 1.0f) * x * x * x - s * x * x;
    case Ease::OutBack: {
      // At x = 0.5 with s = 1.70158 this gives about 1.088, already past the end; s = 0 leaves a
      // plain cubic.
      float y = x - 1.0f;
      return 1.0f + (s + 1.0f) * y * y * y + s * y * y;
    }
    case Ease::InOutBack: {
      float c = s * 1.525f;
      if (x < 0.5f) return (2.0f * x) * (2.0f * x) * ((c + 1.0f) * 2.0f * x - c) / 2.0f;
      float y = 2.0f * x - 2.0f;
      return (y * y * ((c + 1.0f) * y + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      // Without the pin the formula would give about -0.0005 at x = 0.
      if (x <= 0) return 0;
      if (x >= 1) return 1;
      return -std::pow(2.0f, 10.0f * x - 10.0f) * std::sin((x * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      if (x <= 0) return 0;
      if (x >= 1) return 1;
      return std::pow(2.0f, -10.0f * x) * std::sin((x * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      if (x <= 0) return 0;
      if (x >= 1) return 1;
      // The phase makes k equal -1 at x = 0.5, so both halves give 0.5 there.
      float k = std::sin((20.0f * x - 11.125f) * (2.0f * kPi / 4.5f));
      return x < 0.5f ? -(std::pow(2.0f, 20.0f * x - 10.0f) * k) / 2.0f : std::pow(2.0f, -20.0f * x + 10.0f) * k / 2.0f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - x);
    case Ease::OutBounce: return OutBounce(x);
    case Ease::InOutBounce: return x < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * x)) / 2.0f : (1.0f + OutBounce(2.0f * x - 1.0f)) / 2.0f;
  }
  // Reached by a value that has no case above, which then runs as linear.
  return x;
}

}  // namespace engine
