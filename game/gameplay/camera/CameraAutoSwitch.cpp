/*
 * Start does one placement: the screen's width / height picks a pose between two reference
 * transforms, and the virtual camera is moved there. Nothing here runs again, so a later change of
 * screen size is not followed.
 */
#include "game/gameplay/camera/CameraAutoSwitch.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/platform/camera/VirtualCamera.h"

ATELIER_REFLECT(CameraAutoSwitch) {
  b.Field("_virtualCamera", &CameraAutoSwitch::_virtualCamera)
      .Field("_cameraIphone11", &CameraAutoSwitch::_cameraIphone11)
      .Field("_cameraIphone8", &CameraAutoSwitch::_cameraIphone8);
}

CameraAutoSwitch::Placement CameraAutoSwitch::PlacementFor(float aspect, const Placement& tall, const Placement& wide) {
  if (aspect < kTallAspect) return tall;
  if (aspect > kWideAspect) return wide;
  // The two returns above leave t between about 0 and 1. An aspect of 0.5 gives 0.0454 / 0.1076,
  // about 0.42, so the pose lies 42% of the way from tall to wide.
  float t = (aspect - kTallAspect) / kAspectRange;
  return {engine::Vector3::Lerp(tall.position, wide.position, engine::Mathf::Clamp01(t)),
          engine::Quaternion::SlerpUnclamped(tall.rotation, wide.rotation, t)};
}

void CameraAutoSwitch::Start() {
  engine::VirtualCamera* camera = _virtualCamera.get();
  engine::Transform* tall = _cameraIphone11.get();
  engine::Transform* wide = _cameraIphone8.get();
  if (!camera || !tall || !wide) return;
  float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  Placement p = PlacementFor(aspect, {tall->position(), tall->rotation()}, {wide->position(), wide->rotation()});
  camera->transform()->SetPositionAndRotation(p.position, p.rotation);
}
