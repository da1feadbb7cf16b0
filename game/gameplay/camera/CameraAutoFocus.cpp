/*
 * Slides a camera between a close and a large pose until the bounds points fit in its view. Each
 * frame, until _done is set, the points are tested against the viewport margins; a miss raises
 * _cameraZoomAdvancement (0 is close, 1 is large) by _speed and reapplies the pose. That value can
 * be loaded from the settings at start and is stored there again once the framing holds.
 */
#include "game/gameplay/camera/CameraAutoFocus.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/persistent/SettingsKeys.h"
#include "game/gameplay/camera/CameraBounds.h"

ATELIER_REFLECT(CameraAutoFocus) {
  b.Field("_bounds", &CameraAutoFocus::_bounds)
      .Field("_cam", &CameraAutoFocus::_cam)
      .Field("_camTransform", &CameraAutoFocus::_camTransform)
      .Field("_closeCamTransform", &CameraAutoFocus::_closeCamTransform)
      .Field("_largeCamTransform", &CameraAutoFocus::_largeCamTransform)
      .Field("_keepValueBetweenLevels", &CameraAutoFocus::_keepValueBetweenLevels)
      .Field("_widthTolerance", &CameraAutoFocus::_widthTolerance)
      .Field("_heightTolerance", &CameraAutoFocus::_heightTolerance)
      .Field("_speed", &CameraAutoFocus::_speed)
      .Field("_cameraZoomAdvancement", &CameraAutoFocus::_cameraZoomAdvancement)
      .Field("_done", &CameraAutoFocus::_done)
      .Field("_continuousRecalculation", &CameraAutoFocus::_continuousRecalculation);
}

void CameraAutoFocus::Start() {
  if (_keepValueBetweenLevels) _cameraZoomAdvancement = SettingsKeys::kLastCamZoom.Get();
}

bool CameraAutoFocus::AllInView(float widthTolerance, float heightTolerance) const {
  bool all = true;
  engine::Camera* cam = _cam.get();
  CameraBounds* bounds = _bounds.get();
  if (cam && bounds) {
    for (const engine::Ref<engine::Transform>& point : bounds->BoundsObject()) {
      engine::Transform* t = point.get();
      if (!t) continue;
      engine::Vector3 v = cam->WorldToViewportPoint(t->position());
      // Viewport coordinates run from 0 to 1 across the screen, so a tolerance of 0.1 accepts 0.1
      // to 0.9. A negative z means the point lies behind the camera.
      if (v.x < widthTolerance || v.x > 1.0f - widthTolerance || v.y < heightTolerance ||
          v.y > 1.0f - heightTolerance || v.z < 0.0f) {
        all = false;
        break;
      }
    }
  }
  engine::Log::Info(std::string("All in view : ") + (all ? "true" : "false"));
  // With no camera, no bounds or only null points, nothing fails the test and the result is true.
  return all;
}

void CameraAutoFocus::ApplyAdvancement() {
  engine::Transform* camera = _camTransform.get();
  engine::Transform* close = _closeCamTransform.get();
  engine::Transform* large = _largeCamTransform.get();
  if (!camera || !close || !large) return;
  camera->SetPositionAndRotation(
      engine::Vector3::Lerp(close->position(), large->position(), engine::Mathf::Clamp01(_cameraZoomAdvancement)),
      engine::Quaternion::Slerp(close->rotation(), large->rotation(), _cameraZoomAdvancement));
}

void CameraAutoFocus::Update() {
  if (_done) return;
  const bool inView = AllInView(_widthTolerance, _heightTolerance);
  if (!inView) {
    // The limit is tested before the step, so the value can pass 1: 0.95 with a _speed of 0.1
    // becomes 1.05. ApplyAdvancement clamps it for the position.
    if (_cameraZoomAdvancement < 1.0f) _cameraZoomAdvancement += _speed;
    ApplyAdvancement();
    return;
  }
  // Framed too widely: with continuous recalculation the camera closes in again.
  if (_continuousRecalculation && AllInView(kCentredMin, kCentredMin)) {
    // Reached only when the points also fit inside the kCentredMin margins.
    if (_cameraZoomAdvancement > 0.0f) _cameraZoomAdvancement -= _speed;
    ApplyAdvancement();
    return;
  }
  // Before this time a good framing is not final, so points that move out of view still widen the
  // shot.
  if (engine::Time::realtimeSinceStartup() > kSettleSeconds) {
    if (_keepValueBetweenLevels && !_done) SettingsKeys::kLastCamZoom.Set(_cameraZoomAdvancement);
    // With continuous recalculation _done stays unset and the framing is still checked each frame.
    if (!_continuousRecalculation) _done = true;
  }
}
