/*
 * Mixes two camera poses: position and field of view linearly, rotation by slerp. Clamping first
 * means an overshooting ease stops at the end pose.
 */
#include "engine/platform/camera/CameraPose.h"

#include "engine/math/Mathf.h"

namespace engine {

CameraPose LerpPose(const CameraPose& a, const CameraPose& b, float t) {
  t = Mathf::Clamp01(t);
  CameraPose out;
  out.position = Vector3::LerpUnclamped(a.position, b.position, t);
  out.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
  out.fieldOfView = Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, t);
  return out;
}

}  // namespace engine
