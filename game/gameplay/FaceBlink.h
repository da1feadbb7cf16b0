#pragma once
// Blinks the head it sits on at random intervals by driving one eyelid-closing blend shape through
// a close curve and an open curve. Runs by itself; no game code calls it. A blink that falls due
// while an expression that already shuts the eyes is shown is dropped, not postponed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class SkinnedMeshRenderer;
}  // namespace engine

class FaceBlink : public engine::Component {
  ATELIER_OBJECT(FaceBlink, engine::Component)
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  int _blendshapeIndex = 0;
  engine::Vector2 _delayInterval{2.0f, 5.0f};  // seconds between blinks: min, max
  float _closeDuration = 0.1f;
  float _openDuration = 0.15f;
  engine::AnimationCurve _closeCurve;  // closed amount 0..1 over t in [0, 1]
  engine::AnimationCurve _openCurve;
  std::vector<int> _ignoreIfBlendshapeActive;

  float _blinkTimer = 0;
  float _blinkDelay = 0;
  engine::Ref<engine::SkinnedMeshRenderer> _renderer;  // found on creation

 private:
  void DrawDelay();
  bool IgnoredShapeActive() const;
  engine::Routine Blink();

  engine::RoutineHandle _blink;
};
