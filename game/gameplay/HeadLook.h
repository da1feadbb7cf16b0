#pragma once
// Sits on the head bone and turns the head slightly towards the camera while the level is being
// played; in the menu, the end pose and the level's ending the head keeps its authored angles.
// Runs after the animation of each frame so it has the last word on the bone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}  // namespace engine

class HeadLook : public engine::Component {
  ATELIER_OBJECT(HeadLook, engine::Component)
 public:
  void Start() override;
  void LateUpdate() override;

  engine::Vector2 _rotationSpeed{2.0f, 2.0f};  // degrees per world unit: yaw (x), pitch (y)
  engine::Ref<engine::Camera> _mainCamera;      // taken at start
  engine::Vector3 _defaultAngles;               // local angles taken at start
};
