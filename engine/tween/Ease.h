#pragma once
// Eases: how a tween's progress (0..1 of its duration) maps to the share of the change applied.
// Every ease gives 0 at 0 and 1 at 1; Back and Elastic overshoot in between. Tweens default to
// OutQuad, sequences to Linear.
#include "engine/core/TypeMacros.h"

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
ATELIER_ENUM(Ease)

// How a looping tween starts each cycle again: from the start, back and forth, or from where the
// previous cycle ended (adding the change once more).
enum class LoopType { Restart, Yoyo, Incremental };
ATELIER_ENUM(LoopType)

inline constexpr float kDefaultOvershoot = 1.70158f;

// The ease at progress t (0..1). `overshoot` shapes the Back eases (how far they go past the ends).
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
