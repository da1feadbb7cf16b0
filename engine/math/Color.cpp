/*
 * Blends two colours linearly, alpha like the rest, with t clamped against overshoot.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
