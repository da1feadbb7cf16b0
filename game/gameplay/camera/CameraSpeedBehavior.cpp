/*
 * Keeps the camera on a fixed direction from the followed object and varies the distance along it.
 * Start captures that direction from the initial placement, TargetPosition turns the speed factor
 * into a distance, and FixedUpdate closes a fraction of the remaining gap at each step.
 */
#include "game/gameplay/camera/CameraSpeedBehavior.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/camera/VirtualCamera.h"

ATELIER_REFLECT(CameraSpeedBehavior) {
  b.Field("lookAt_Object", &CameraSpeedBehavior::lookAt_Object)
      .Field("follow_Object", &CameraSpeedBehavior::follow_Object)
      .Field("min_distance", &CameraSpeedBehavior::min_distance)
      .Field("max_distance", &CameraSpeedBehavior::max_distance)
      .Field("speed_factor", &CameraSpeedBehavior::speed_factor)
      .Field("damping", &CameraSpeedBehavior::damping)
      .Field("distanceCurve", &CameraSpeedBehavior::distanceCurve)
      .Field("smoothTransition", &CameraSpeedBehavior::smoothTransition)
      .Field("dampingTransition", &CameraSpeedBehavior::dampingTransition)
      .Field("smoothTransitionSpeed", &CameraSpeedBehavior::smoothTransitionSpeed);
}

void CameraSpeedBehavior::Start() {
  if (engine::VirtualCamera* camera = GetComponent<engine::VirtualCamera>()) camera->lookAt = lookAt_Object;
  offset_direction = engine::Vector3::zero();
  if (engine::Transform* follow = follow_Object.get()) {
    engine::Vector3 d = transform()->position() - follow->position();
    float length = d.magnitude();
    // A camera that starts on its target has no direction to keep: the offset stays zero and the
    // distances have no effect.
    if (length >= 1e-5f) offset_direction = d / length;
  }
}

engine::Vector3 CameraSpeedBehavior::TargetPosition() const {
  engine::Transform* follow = follow_Object.get();
  if (!follow) return transform()->position();
  float k = distanceCurve.Evaluate(engine::Mathf::Clamp01(speed_factor));
  // Distances of 5 and 10 with a curve value of 0.5 give 7.5.
  return follow->position() + offset_direction * (min_distance + (max_distance - min_distance) * k);
}

void CameraSpeedBehavior::PlaySmoothTransition() {
  smoothTransition = true;
  dampingTransition = 0.0f;
}

void CameraSpeedBehavior::FixedUpdate() {
  if (!follow_Object) return;
  float fraction = engine::Mathf::Clamp01(damping);
  if (smoothTransition) {
    // The fraction is read before it grows, so the first step after PlaySmoothTransition moves
    // nothing. With a damping of 0.5 and a speed of 0.1 the ramp lasts about 5 seconds.
    fraction = engine::Mathf::Clamp01(dampingTransition);
    dampingTransition += smoothTransitionSpeed * engine::Time::deltaTime();
    if (dampingTransition > damping) smoothTransition = false;
  }
  engine::Vector3 p = transform()->position();
  transform()->SetPosition(p + (TargetPosition() - p) * fraction);
}
