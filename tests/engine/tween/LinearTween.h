#pragma once
// The float tween the tween and sequence tests build on: linear, so its value at any time is
// easy to state.
#include "engine/tween/Tween.h"

namespace tweentest {

// A linear tween of `v` from its value to `end`.
inline engine::Tween Linear(float& v, float end, float duration) {
  return engine::Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(engine::Ease::Linear);
}

}  // namespace tweentest
