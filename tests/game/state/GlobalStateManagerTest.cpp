/*
 * Exercises the state manager alone in a test world, without a level scene. A subscriber appends
 * what is announced to a vector, so values and order are checked together.
 */
#include "game/state/GlobalStateManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using BaseTemplate::Utils::GameState;

TEST(GlobalStateManager, AnnouncesEveryChangeButNotARepeat) {
  TestWorld w;
  auto* states = w.Object("States")->AddComponent<GlobalStateManager>();
  std::vector<GameState> seen;
  engine::Subscription sub = GlobalStateManager::OnGameStateChanged.Subscribe([&](GameState s) { seen.push_back(s); });
  EXPECT_EQ(states->CurrentGameState, GameState::MAIN_MENU);
  // Of the four requests only two are announced. The first repeats the initial state and the third
  // repeats GAME.
  states->ChangeGameState(GameState::MAIN_MENU);
  states->ChangeGameState(GameState::GAME);
  states->ChangeGameState(GameState::GAME);
  states->ChangeGameState(GameState::SUCCESS);
  EXPECT_EQ(seen, (std::vector<GameState>{GameState::GAME, GameState::SUCCESS}));
  EXPECT_EQ(GlobalStateManager::Instance(), states);
}

TEST(GlobalStateManager, InitEntersTheStartState) {
  TestWorld w;
  auto* states = w.Object("States")->AddComponent<GlobalStateManager>();
  std::vector<GameState> seen;
  engine::Subscription sub = GlobalStateManager::OnGameStateChanged.Subscribe([&](GameState s) { seen.push_back(s); });
  states->Init();  // MAIN_MENU is already current: nothing to announce
  EXPECT_TRUE(seen.empty());
  // Initialising follows the same repeat rule, so a start state is announced only when it differs
  // from the current one.
  states->StartState = GameState::GAME;
  states->Init();
  EXPECT_EQ(seen, (std::vector<GameState>{GameState::GAME}));
}
