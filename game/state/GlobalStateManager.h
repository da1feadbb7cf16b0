#pragma once
// Owner of the current GameState of a level scene. Every change is announced class-wide through
// OnGameStateChanged (the game manager reacts: views, analytics, level counter); a change to the
// state already current is ignored, so double taps and repeated success calls do nothing.
#include "engine/core/Event.h"
#include "game/state/GameState.h"
#include "game/framework/MonoSingleton.h"

class GlobalStateManager : public BaseTemplate::Behaviours::MonoSingleton<GlobalStateManager> {
  ATELIER_OBJECT(GlobalStateManager, engine::Component)
 public:
  using GameState = BaseTemplate::Utils::GameState;

  static engine::Event<GameState> OnGameStateChanged;

  void ChangeGameState(GameState _GameState);
  // Enters StartState (announced when it differs from the current state).
  void Init() { ChangeGameState(StartState); }

  // Designer-set: the state entered when the level scene is set up.
  GameState StartState = GameState::MAIN_MENU;
  GameState CurrentGameState = GameState::MAIN_MENU;
};
