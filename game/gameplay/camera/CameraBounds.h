#pragma once
// CameraBounds: the points a camera must keep in view (CameraAutoFocus reads them), either listed
// by hand or gathered automatically.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class CameraBounds : public engine::Component {
  ATELIER_OBJECT(CameraBounds, engine::Component)
 public:
  // The manual list when _manualSetUp, else the automatic one.
  const std::vector<engine::Ref<engine::Transform>>& BoundsObject() const;

  // ---- designer fields
  bool _manualSetUp = false;
  std::vector<engine::Ref<engine::Transform>> _boundsObject;
  std::vector<engine::Ref<engine::Transform>> _manualBoundsObject;
};
