#pragma once
// The UI manager as the game manager sees it: sets up every view, shows the view of a state and
// hides the others.
#include "game/state/GameState.h"

namespace BaseTemplate::Managers {

class IUIManager {
 public:
  virtual ~IUIManager() = default;
  virtual void Init() = 0;
  // State to show, show instantly, hide instantly.
  virtual void ChangeView(BaseTemplate::Utils::GameState state, bool showInstant, bool hideInstant) = 0;
  virtual void HideCurrentView(bool isInstant) = 0;
};

}  // namespace BaseTemplate::Managers
