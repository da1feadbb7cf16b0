#include "game/views/MainMenuView.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(MainMenuView) { ReflectMainMenuFields(b); }

void MainMenuView::HandleOnLevelReady() { WriteLevelLabel(true); }

void MainMenuView::OnPlayLevel() {
  // The shop, once the game has one, keeps the level from starting while it is open.
  EnterGame();
}

}  // namespace BaseTemplate::UI
