/*
 * Drives a running level to a chosen outcome by polling once per frame. Update waits for a level
 * that is set up, moves the menu on to the game, then waits for ReadyToEnd before it ends the
 * level. Both outcomes leave through Finish, a failure at once and a win after the wait in the Win
 * coroutine.
 */
#include "game/screens/DeveloperLevelEnd.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/gameplay/Character.h"
#include "game/screens/CustomSuccessView.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(DeveloperLevelEnd) {}

using BaseTemplate::Utils::GameState;

void DeveloperLevelEnd::Request(Outcome outcome) {
  engine::GameObject* go =
      engine::GameObject::CreateInScene("DeveloperLevelEnd", engine::Engine::Current().dontDestroyOnLoadScene());
  go->AddComponent<DeveloperLevelEnd>()->_outcome = outcome;
}

void DeveloperLevelEnd::Update() {
  if (_ending) return;
  auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance());
  if (!game || !game->IsLevelSetup) return;
  GlobalStateManager* states = game->GSManager();
  if (!states) return;
  if (states->CurrentGameState == GameState::MAIN_MENU) {
    // ReadyToEnd is not asked on this frame; the next Update reads the state afresh.
    states->ChangeGameState(GameState::GAME);
    return;
  }
  if (states->CurrentGameState != GameState::GAME || !ReadyToEnd()) return;
  // Update keeps running while Win waits, so without this latch the level would be ended again on
  // the next frame.
  _ending = true;
  game->EndLevel();
  if (_outcome == Outcome::Failure) {
    states->ChangeGameState(GameState::FAILURE);
    Finish("failure");
    return;
  }
  StartRoutine(Win());
}

bool DeveloperLevelEnd::ReadyToEnd() {
  const Character* character = engine::FindObjectOfType<Character>();
  if (character && character->isPosing()) return true;  // dressed: the end pose is struck
  if (!CustomGameManager::isGameOn) return false;        // the intro, or between the steps' ends
  // A touch sets the count back to zero, so the idle seconds must be consecutive. Frames with
  // isGameOn false neither add to the count nor reset it.
  _idle = engine::Input::touchCount() > 0 ? 0 : _idle + engine::Time::deltaTime();
  return _idle >= kIdleSeconds;
}

engine::Routine DeveloperLevelEnd::Win() {
  CustomGameManager::isGameEnding = true;
  if (auto* view = engine::FindObjectOfType<CustomSuccessView>()) view->EndLevel();
  else engine::Log::Error("Developer level end: the level scene has no CustomSuccessView");
  co_await engine::Seconds(kEndScreenshotDelay);
  // Looked up again, because the manager that Update found may be gone after the wait.
  if (auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) game->FinishEndLevel();
  Finish("success");
}

void DeveloperLevelEnd::Finish(const std::string& outcome) {
  engine::Log::Info("Developer level end: " + outcome);
  engine::Object::Destroy(gameObject());
}
