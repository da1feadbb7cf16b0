/*
 * Evaluates a gradient by blending colour and alpha from two independent key lists with the same
 * helper, which scans all keys and so needs no sorted order.
 */
#include "engine/anim/Gradient.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_RECORD(GradientColorKey) { b.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time); }
ATELIER_REFLECT_RECORD(GradientAlphaKey) { b.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time); }
ATELIER_REFLECT_RECORD(Gradient) { b.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys); }

namespace {

// Keys as authored may be out of order: pick the neighbours of `t` by time.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float t, Value none, Get get) {
  if (keys.empty()) return none;
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& k : keys) {
    // Of several keys at one time, the last in the list wins here and the first wins for `after`;
    // exactly at that time the last one is returned.
    if (k.time <= t && (!before || k.time >= before->time)) before = &k;
    if (k.time >= t && (!after || k.time < after->time)) after = &k;
  }
  if (!before) return get(*after);
  if (!after || after->time <= before->time) return get(*before);
  // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.1 / 0.4 = 0.25. The check above rules out a zero
  // divisor.
  float f = (t - before->time) / (after->time - before->time);
  return get(*before) + (get(*after) - get(*before)) * f;
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  Color c = Blend(colorKeys, time, Color::white(), [](const GradientColorKey& k) { return k.color; });
  // Replaces whatever alpha the colour keys carried.
  c.a = Blend(alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace engine
