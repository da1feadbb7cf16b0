#include "game/gameplay/FaceBlink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"  // Clamp01
#include "engine/render/SkinnedMeshRenderer.h"

ATELIER_REFLECT(FaceBlink) {
  b.Field("_blendshapeIndex", &FaceBlink::_blendshapeIndex)
      .Field("_delayInterval", &FaceBlink::_delayInterval)
      .Field("_closeDuration", &FaceBlink::_closeDuration)
      .Field("_openDuration", &FaceBlink::_openDuration)
      .Field("_closeCurve", &FaceBlink::_closeCurve)
      .Field("_openCurve", &FaceBlink::_openCurve)
      .Field("_ignoreIfBlendshapeActive", &FaceBlink::_ignoreIfBlendshapeActive)
      .Field("_blinkTimer", &FaceBlink::_blinkTimer)
      .Field("_blinkDelay", &FaceBlink::_blinkDelay)
      .Field("_renderer", &FaceBlink::_renderer);
}

namespace {

// A zero duration finishes its half of the blink in one frame (and never divides 0 by 0).
float Step(float duration) { return duration > 0 ? engine::Time::deltaTime() / duration : 1.0f; }

}  // namespace

void FaceBlink::Awake() { _renderer = GetComponent<engine::SkinnedMeshRenderer>(); }

void FaceBlink::Start() { DrawDelay(); }

void FaceBlink::Update() {
  // A delay of 0 or less (an interval whose maximum is not above 0) ends blinking for good.
  if (_blinkDelay <= 0) return;
  _blinkTimer -= engine::Time::deltaTime();
  if (_blinkTimer > 0) return;
  DrawDelay();
  if (IgnoredShapeActive()) return;
  // One blink at a time: a new one restarts from open rather than fighting the last over the weight.
  StopRoutine(_blink);
  _blink = StartRoutine(Blink());
}

void FaceBlink::DrawDelay() { _blinkDelay = _blinkTimer = engine::Random::Range(_delayInterval.x, _delayInterval.y); }

bool FaceBlink::IgnoredShapeActive() const {
  engine::SkinnedMeshRenderer* r = _renderer.get();
  if (!r) return false;
  for (int shape : _ignoreIfBlendshapeActive)
    if (r->GetBlendShapeWeight(shape) > 0) return true;
  return false;
}

engine::Routine FaceBlink::Blink() {
  float t = 0;
  while (t < 1) {
    t += Step(_closeDuration);
    if (engine::SkinnedMeshRenderer* r = _renderer.get())
      r->SetBlendShapeWeight(_blendshapeIndex, _closeCurve.Evaluate(engine::Mathf::Clamp01(t)) * 100.0f);
    co_await engine::NextFrame();
  }
  t = 1;
  while (t > 0) {
    t -= Step(_openDuration);
    if (engine::SkinnedMeshRenderer* r = _renderer.get())
      r->SetBlendShapeWeight(_blendshapeIndex, _openCurve.Evaluate(engine::Mathf::Clamp01(t)) * 100.0f);
    co_await engine::NextFrame();
  }
}
