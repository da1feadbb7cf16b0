/*
 * Works out where a virtual camera wants the view to be and which one is in charge. Enabling and
 * disabling keep the engine's rig list current, active() searches that list, and Pose() layers the
 * noise over the placement from BasePose().
 */
#include "engine/platform/camera/VirtualCamera.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/camera/CameraNoise.h"
#include "engine/platform/camera/internal/CameraRigModule.h"

namespace engine {

ATELIER_REFLECT(VirtualCamera) {
  b.Field("priority", &VirtualCamera::priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset);
}

// Scans in enable order: priorities 10, 20, 20 return the third camera. Null without an engine or
// rig module.
VirtualCamera* VirtualCamera::active() {
  Engine* e = Engine::TryCurrent();
  CameraRigModule* m = e ? e->FindModule<CameraRigModule>() : nullptr;
  if (!m) return nullptr;
  const CameraRigModule::Entry* best = nullptr;
  for (const CameraRigModule::Entry& entry : m->cameras) {
    if (!entry.camera->isActiveAndEnabled()) continue;
    // Later entries were enabled later, so >= lets the latest win a tie.
    if (!best || entry.camera->priority >= best->camera->priority) best = &entry;
  }
  return best ? best->camera : nullptr;
}

CameraPose VirtualCamera::BasePose() const {
  CameraPose pose;
  pose.position = follow ? follow->position() + followOffset : transform()->position();
  pose.rotation = transform()->rotation();
  if (lookAt) {
    // Measured from the followed position, offset included. Closer than about 0.00001 units there
    // is no usable direction, so the object's own rotation stays.
    Vector3 dir = lookAt->position() - pose.position;
    if (dir.sqrMagnitude() > 1e-10f) pose.rotation = Quaternion::LookRotation(dir);
  }
  pose.fieldOfView = fieldOfView;
  return pose;
}

CameraPose VirtualCamera::Pose() const {
  CameraPose pose = BasePose();
  // A silent module leaves the pose bit for bit as it is.
  if (CameraNoise* n = noise(); n && n->isActiveAndEnabled() && n->amplitudeGain != 0.0f) {
    // Must come before the rotation shake, so the offset is turned by the unshaken rotation.
    pose.position = pose.position + pose.rotation * n->positionOffset();
    pose.rotation = pose.rotation * Quaternion::Euler(n->rotationOffset());
  }
  return pose;
}

CameraNoise* VirtualCamera::noise() const { return GetComponent<CameraNoise>(); }

// Add drops an existing entry and appends a new one, so re-enabling a camera makes it win ties.
void VirtualCamera::OnEnable() { Engine::Current().Module<CameraRigModule>().Add(this); }

void VirtualCamera::OnDisable() {
  if (Engine* e = Engine::TryCurrent())
    if (CameraRigModule* m = e->FindModule<CameraRigModule>()) m->Remove(this);
}

}  // namespace engine
