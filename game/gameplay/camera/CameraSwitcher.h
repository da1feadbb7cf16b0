#pragma once
// CameraSwitcher: of its list of cameras only the one at the current index is active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class CameraSwitcher : public engine::Component {
  ATELIER_OBJECT(CameraSwitcher, engine::Component)
 public:
  void Start() override;
  // An index outside [0, count) logs an error and changes nothing.
  void SetCameraIndex(int index);
  int currentCamIndex() const { return _currentCamIndex; }

  // ---- designer fields
  bool _forceCamera = false;
  std::vector<engine::Ref<engine::GameObject>> _cameras;
  int _currentCamIndex = 0;

 private:
  void Apply();
};
