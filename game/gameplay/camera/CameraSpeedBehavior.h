#pragma once
// CameraSpeedBehavior: a follow camera whose distance behind its target grows with a speed factor
// (0..1 through a curve), easing towards its spot every physics step; a smooth transition starts
// with a soft damping that grows back to the normal one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

class CameraSpeedBehavior : public engine::Component {
  ATELIER_OBJECT(CameraSpeedBehavior, engine::Component)
 public:
  void Start() override;
  void FixedUpdate() override;

  void UpdateSpeedFactor(float value) { speed_factor = value; }
  // Restarts the transition from a damping of 0.
  void PlaySmoothTransition();

  // Where the camera heads for this step.
  engine::Vector3 TargetPosition() const;
  engine::Vector3 offsetDirection() const { return offset_direction; }

  // ---- designer fields
  engine::Ref<engine::Transform> lookAt_Object;
  engine::Ref<engine::Transform> follow_Object;
  float min_distance = 5.0f;
  float max_distance = 10.0f;
  float speed_factor = 0.0f;
  float damping = 0.5f;
  engine::AnimationCurve distanceCurve;
  bool smoothTransition = false;
  float dampingTransition = 0.0f;
  float smoothTransitionSpeed = 0.1f;

 private:
  engine::Vector3 offset_direction;
};
