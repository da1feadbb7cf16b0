#pragma once
// A scale pulse on its own object: Restart stops a running pulse and animates the local scale from
// initialScale to finalScale along `curve` over `duration` seconds after `delayToStart`. The
// framework's counters pulse with it when their number changes.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

class ScaleTween : public engine::Component {
  ATELIER_OBJECT(ScaleTween, engine::Component)
 public:
  void Restart();
  bool isPlaying() const { return _running.IsPlaying(); }

  // Designer fields.
  engine::Vector3 initialScale{1.2f, 1.2f, 1.2f};
  engine::Vector3 finalScale{1, 1, 1};
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float duration = 0.5f;
  float delayToStart = 0;

 private:
  engine::Tween _running;
};
