/*
 * Turns its object to face the camera stored in Start; while that reference is empty, Update
 * leaves the rotation as it is.
 */
#include "game/gameplay/FaceCamera.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

ATELIER_REFLECT(FaceCamera) { b.Field("_camera", &FaceCamera::_camera); }

void FaceCamera::Start() { _camera = engine::Camera::main(); }

void FaceCamera::Update() {
  if (engine::Camera* camera = _camera.get()) transform()->LookAt(camera->transform()->position());
}
