#include "game/state/GameManager.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(GameManager) {}

void GameManager::Awake() {
  if (IsBonusLevel()) _eventWorldString = "bonusWorld";
  GameManagerBase::Awake();
}

void GameManager::HandleSuccess() {
  // A level launched from the gallery that is not the progress level leaves the progress alone.
  bool launchedElsewhere = LaunchedLevel() != -1 && CurrentLevel() != LaunchedLevel();
  if (!launchedElsewhere && !IsBonusLevel()) SetCurrentLevel(CurrentLevel() + 1);
  GameManagerBase::HandleSuccess();
}
