#pragma once
// The main menu shown in MAIN_MENU, with engine::Text labels. The game's menu (avatars, feed,
// daily bonus) derives from it. The level label reads "LEVEL : " + (CurrentLevel + 1), or
// "BONUS LEVEL" in a bonus scene. Its shop button opens the shop over the stage (ShowShop); the
// play control is ignored while the shop is open.
#include "engine/ui/Text.h"
#include "game/views/MainMenuViewBase.h"

namespace BaseTemplate::UI {

class MainMenuView : public MainMenuViewBase<MainMenuView, engine::Text> {
  ATELIER_OBJECT(MainMenuView, engine::Component)
 public:
  void HandleOnLevelReady() override;
  void OnPlayLevel() override;
  // The shop button: the shop opens and the menu hides at once; "Shop:FirstOpened" the first time,
  // "Shop:Opened" every time.
  void ShowShop();
};

extern template class MainMenuViewBase<MainMenuView, engine::Text>;

}  // namespace BaseTemplate::UI
