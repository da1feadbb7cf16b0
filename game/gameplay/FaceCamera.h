#pragma once
// Keeps its object (a label, an effect) turned towards the main camera every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}  // namespace engine

class FaceCamera : public engine::Component {
  ATELIER_OBJECT(FaceCamera, engine::Component)
 public:
  void Start() override;
  void Update() override;

  engine::Ref<engine::Camera> _camera;  // the main camera, taken at start
};
