#pragma once
// VirtualCamera: a placement the main camera can take. Gameplay moves and tweens the virtual
// camera's object; the CameraBrain on the main camera copies the pose of the active one each
// frame. The active virtual camera is the enabled one (on an active object) with the highest
// priority; among equals the one enabled last wins.
//
// Optional targets: with `follow` set the camera sits at the target's position plus `followOffset`
// (world space); with `lookAt` set it turns to face that target. A CameraNoise on the same object
// shakes the pose it reports.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Vector.h"
#include "engine/platform/camera/CameraPose.h"

namespace engine {

class CameraNoise;
class Transform;

class VirtualCamera : public Component {
  ATELIER_OBJECT(VirtualCamera, Component)
 public:
  // Designer fields.
  int priority = 10;
  float fieldOfView = 60.0f;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vector3 followOffset;

  // The active virtual camera of the current engine; null when none is enabled.
  static VirtualCamera* active();

  // The pose without noise: the object's pose, or the one its targets give.
  CameraPose BasePose() const;
  // BasePose with the noise module's offsets on top.
  CameraPose Pose() const;
  CameraNoise* noise() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
