/*
 * Main menu variant that writes a plain level label and hides itself instantly before entering the
 * game.
 */
#include "game/views/MainMenuViewLabel.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(MainMenuViewLabel) { ReflectMainMenuFields(b); }

void MainMenuViewLabel::HandleOnLevelReady() { WriteLevelLabel(false); }

void MainMenuViewLabel::OnPlayLevel() {
  Hide(true);
  EnterGame();
}

}  // namespace BaseTemplate::UI
