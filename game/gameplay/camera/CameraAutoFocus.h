#pragma once
// CameraAutoFocus: frames a camera on a set of bound points by sliding it between a close and a
// large placement (the advancement, 0 = close, 1 = large) until every point is comfortably in view.
// The advancement reached can be kept between levels in the settings store ("last_cam_zoom").
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class CameraBounds;

class CameraAutoFocus : public engine::Component {
  ATELIER_OBJECT(CameraAutoFocus, engine::Component)
 public:
  static constexpr float kCentredMin = 0.1f;
  static constexpr float kCentredMax = 0.9f;
  static constexpr float kSettleSeconds = 0.1f;  // of real time since launch before the result is kept

  void Start() override;
  void Update() override;

  // Every bound point inside the viewport window given by the tolerances, in front of the camera.
  bool AllInView(float widthTolerance, float heightTolerance) const;
  // Places the camera at the advancement (rotation interpolated by it, position by it clamped).
  void ApplyAdvancement();

  bool done() const { return _done; }
  float advancement() const { return _cameraZoomAdvancement; }

  // ---- designer fields
  engine::Ref<CameraBounds> _bounds;
  engine::Ref<engine::Camera> _cam;
  engine::Ref<engine::Transform> _camTransform;
  engine::Ref<engine::Transform> _closeCamTransform;
  engine::Ref<engine::Transform> _largeCamTransform;
  bool _keepValueBetweenLevels = true;
  float _widthTolerance = 0.2f;
  float _heightTolerance = 0.2f;
  float _speed = 0.05f;
  float _cameraZoomAdvancement = 1.0f;
  bool _done = false;
  bool _continuousRecalculation = false;
};
