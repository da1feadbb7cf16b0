#pragma once
// The in-level view shown in GAME: the generic fading only. The game's HUD derives from it.
#include "game/flow/IGameView.h"
#include "game/flow/View.h"

namespace BaseTemplate::UI {

class GameView : public View<GameView>, public IGameView {
  ATELIER_OBJECT(GameView, engine::Component)
};

}  // namespace BaseTemplate::UI
