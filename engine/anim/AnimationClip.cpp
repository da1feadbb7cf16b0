/*
 * Edits and measures a set of animation curves, and moves a version counter with every edit so
 * that a holder of older bindings can tell they are out of date.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_RECORD(AnimationClipCurve) {
  b.Field("path", &AnimationClipCurve::path)
      .Field("property", &AnimationClipCurve::property)
      .Field("curve", &AnimationClipCurve::curve);
}

ATELIER_REFLECT(AnimationClip) {
  b.Field("length", &AnimationClip::length_).Field("loop", &AnimationClip::loop_).Field("curves", &AnimationClip::curves_);
}

// A positive length_ wins even over later keys. Otherwise curves ending at 0.5 and 2 give 2, and
// no keys give 0.
float AnimationClip::length() const {
  if (length_ > 0) return length_;
  float end = 0;
  for (const AnimationClipCurve& c : curves_)
    for (const Keyframe& k : c.curve.keys) end = std::max(end, k.time);
  return end;
}

void AnimationClip::ClearCurves() {
  curves_.clear();
  ++version_;
}

void AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
  ++version_;
  for (AnimationClipCurve& c : curves_)
    if (c.path == path && c.property == property) {
      c.curve = std::move(curve);
      return;
    }
  curves_.push_back({path, property, std::move(curve)});
}

}  // namespace engine
