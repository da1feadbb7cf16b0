/*
 * Registers the GameState values by name and turns a state into the same name as text.
 */
#include "game/state/GameState.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::Utils {

ATELIER_REFLECT_ENUM(GameState) {
  e.Value("MAIN_MENU", GameState::MAIN_MENU)
      .Value("GAME", GameState::GAME)
      .Value("SUCCESS", GameState::SUCCESS)
      .Value("FAILURE", GameState::FAILURE);
}

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::MAIN_MENU: return "MAIN_MENU";
    case GameState::GAME: return "GAME";
    case GameState::SUCCESS: return "SUCCESS";
    case GameState::FAILURE: return "FAILURE";
  }
  // Reached only by a value outside the four enumerators, such as one cast from an arbitrary
  // integer.
  return "?";
}

}  // namespace BaseTemplate::Utils
