/*
 * Picks the active virtual camera each LateUpdate, detects a switch, mixes the starting pose with
 * the target's current pose and applies the result. Whatever was applied last is kept as the start
 * of the next blend, so a switch in mid-blend continues from the mixed view.
 */
#include "engine/platform/camera/CameraBrain.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace engine {

ATELIER_REFLECT(CameraBrain) {
  b.Field("blendDuration", &CameraBrain::blendDuration).Field("blendEase", &CameraBrain::blendEase);
}

float CameraBrain::blendProgress() const {
  if (!blending_ || blendDuration <= 0.0f) return 1.0f;
  float t = elapsed_ / blendDuration;
  return t < 1.0f ? t : 1.0f;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* target = VirtualCamera::active();
  if (!target) return;
  if (target != live_.get()) {
    // A switch: blend from what the player saw last, unless this is the first camera.
    bool first = live_.get() == nullptr && !blending_;
    live_ = target;
    if (first || blendDuration <= 0.0f) {
      blending_ = false;
    } else {
      from_ = shown_;
      elapsed_ = 0.0f;
      blending_ = true;
    }
  }
  // Read anew each frame, so a blend lands on a target that is still moving.
  CameraPose pose = target->Pose();
  if (blending_) {
    elapsed_ += Time::deltaTime();
    // With a duration of 0.5 s, 0.25 s elapsed gives 0.5 before easing.
    float t = blendProgress();
    if (t >= 1.0f)
      blending_ = false;
    else
      pose = LerpPose(from_, pose, EvaluateEase(blendEase, t));
  }
  Apply(pose);
}

void CameraBrain::Apply(const CameraPose& pose) {
  shown_ = pose;
  transform()->SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->SetFieldOfView(pose.fieldOfView);
}

}  // namespace engine
