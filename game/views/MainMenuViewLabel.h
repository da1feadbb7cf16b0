#pragma once
// The main menu for scenes whose labels are engine::LabelText (the other text-label component).
// It behaves as MainMenuView except that play first hides the menu at once (the GAME view then
// fades in over an empty screen), there is no shop to wait for, and the level label has no bonus
// text: it always reads m_LevelPrefix + (CurrentLevel + 1).
#include "engine/ui/LabelText.h"
#include "game/views/MainMenuViewBase.h"

namespace BaseTemplate::UI {

class MainMenuViewLabel : public MainMenuViewBase<MainMenuViewLabel, engine::LabelText> {
  ATELIER_OBJECT(MainMenuViewLabel, engine::Component)
 public:
  void HandleOnLevelReady() override;
  void OnPlayLevel() override;
};

extern template class MainMenuViewBase<MainMenuViewLabel, engine::LabelText>;

}  // namespace BaseTemplate::UI
