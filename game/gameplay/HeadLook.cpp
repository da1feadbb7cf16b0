/*
 * Steers the head from the camera's world offset, starting each frame from the angles stored in
 * Start, so that nothing accumulates.
 */
#include "game/gameplay/HeadLook.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/state/CustomGameManager.h"  // isGameOn, isGameEnding

ATELIER_REFLECT(HeadLook) {
  b.Field("_rotationSpeed", &HeadLook::_rotationSpeed)
      .Field("_mainCamera", &HeadLook::_mainCamera)
      .Field("_defaultAngles", &HeadLook::_defaultAngles);
}

void HeadLook::Start() {
  _mainCamera = engine::Camera::main();
  _defaultAngles = transform()->localEulerAngles();
}

void HeadLook::LateUpdate() {
  engine::Transform* head = transform();
  engine::Camera* camera = _mainCamera.get();
  if (!CustomGameManager::isGameOn || CustomGameManager::isGameEnding || !camera) {
    head->SetLocalEulerAngles(_defaultAngles);
    return;
  }
  const engine::Vector3 c = camera->transform()->position();
  const engine::Vector3 h = head->position();
  // The offset is scaled directly, not converted to a true viewing angle: with _rotationSpeed.y at
  // 2 and the camera 0.5 above the head, pitch becomes the default minus 1 degree. Roll keeps its
  // default.
  head->SetLocalEulerAngles(engine::Vector3(_defaultAngles.x - _rotationSpeed.y * (c.y - h.y),
                                            _defaultAngles.y - _rotationSpeed.x * (c.x - h.x), _defaultAngles.z));
}
