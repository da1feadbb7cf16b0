#pragma once
// The main menu shown in MAIN_MENU, with engine::Text labels. The game's menu (avatars, shop,
// feed, daily bonus) derives from it. The level label reads "LEVEL : " + (CurrentLevel + 1), or
// "BONUS LEVEL" in a bonus scene.
#include "engine/ui/Text.h"
#include "game/views/MainMenuViewBase.h"

namespace BaseTemplate::UI {

class MainMenuView : public MainMenuViewBase<MainMenuView, engine::Text> {
  ATELIER_OBJECT(MainMenuView, engine::Component)
 public:
  void HandleOnLevelReady() override;
  void OnPlayLevel() override;
};

extern template class MainMenuViewBase<MainMenuView, engine::Text>;

}  // namespace BaseTemplate::UI
