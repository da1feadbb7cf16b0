#include "game/views/MainMenuView.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(MainMenuView) { ReflectMainMenuFields(b); }

void MainMenuView::HandleOnLevelReady() { WriteLevelLabel(true); }

void MainMenuView::OnPlayLevel() {
  // WAITS FOR ShopView: the shop keeps the level from starting while it is open.
  EnterGame();
}

}  // namespace BaseTemplate::UI
