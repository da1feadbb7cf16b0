/*
 * Stores the current game state and tells the subscribers of one static event about each real
 * change.
 */
#include "game/state/GlobalStateManager.h"

#include "engine/core/Reflection.h"

engine::Event<GlobalStateManager::GameState> GlobalStateManager::OnGameStateChanged;

ATELIER_REFLECT(GlobalStateManager) { b.Field("StartState", &GlobalStateManager::StartState); }

void GlobalStateManager::ChangeGameState(GameState _GameState) {
  if (_GameState == CurrentGameState) return;
  // Stored before the announcement, so a handler that reads CurrentGameState, or requests another
  // change, works from the new state.
  CurrentGameState = _GameState;
  OnGameStateChanged.Invoke(_GameState);
}
