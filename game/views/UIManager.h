#pragma once
// The UI manager placed in level scenes (found by the game manager at set-up).
#include "game/views/UIManagerBase.h"

namespace BaseTemplate::Managers {

class UIManager : public UIManagerBase<UIManager> {
  ATELIER_OBJECT(UIManager, engine::Component)
};

extern template class UIManagerBase<UIManager>;

}  // namespace BaseTemplate::Managers
