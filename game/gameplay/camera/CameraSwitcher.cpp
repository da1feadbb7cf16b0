/*
 * Start and SetCameraIndex both end in Apply, which switches the listed objects on or off from the
 * current index.
 */
#include "game/gameplay/camera/CameraSwitcher.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

ATELIER_REFLECT(CameraSwitcher) {
  b.Field("_forceCamera", &CameraSwitcher::_forceCamera)
      .Field("_cameras", &CameraSwitcher::_cameras)
      .Field("_currentCamIndex", &CameraSwitcher::_currentCamIndex);
}

void CameraSwitcher::Start() { Apply(); }

void CameraSwitcher::SetCameraIndex(int index) {
  if (index < 0 || index >= static_cast<int>(_cameras.size())) {
    engine::Log::Error("CameraSwitch don't have a camera with index : " + std::to_string(index));
    return;
  }
  _currentCamIndex = index;
  Apply();
}

void CameraSwitcher::Apply() {
  // Empty entries are skipped but still take up an index. Start does not check the designer's
  // index, so one outside the list deactivates every camera.
  for (size_t i = 0; i < _cameras.size(); ++i)
    if (engine::GameObject* camera = _cameras[i].get()) camera->SetActive(static_cast<int>(i) == _currentCamIndex);
}
