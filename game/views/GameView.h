#pragma once
// The in-level view shown in GAME: the generic fading only. The game's HUD derives from it.
#include "game/views/IGameView.h"
#include "game/views/View.h"

namespace BaseTemplate::UI {

class GameView : public View<GameView>, public IGameView {
  ATELIER_OBJECT(GameView, engine::Component)
};

}  // namespace BaseTemplate::UI
