#pragma once
// CameraAutoSwitch: at start, places a virtual camera for the screen's aspect ratio, between a
// placement for a tall phone screen and one for a wide one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

class CameraAutoSwitch : public engine::Component {
  ATELIER_OBJECT(CameraAutoSwitch, engine::Component)
 public:
  static constexpr float kTallAspect = 0.45461202f;  // width / height at and below which the tall placement holds
  static constexpr float kAspectRange = 0.10760689f;
  static constexpr float kWideAspect = 0.5622189f;   // above it the wide placement holds

  struct Placement {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  // The placement for aspect a = width / height, from the tall and wide placements.
  static Placement PlacementFor(float aspect, const Placement& tall, const Placement& wide);

  void Start() override;

  // ---- designer fields
  engine::Ref<engine::VirtualCamera> _virtualCamera;
  engine::Ref<engine::Transform> _cameraIphone11;  // tall screen
  engine::Ref<engine::Transform> _cameraIphone8;   // wide screen
};
