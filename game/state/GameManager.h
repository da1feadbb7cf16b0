#pragma once
// The game manager as everything reaches it (GameManager::Instance()): the framework layer plus
// bonus levels (their own analytics world, no level increment) and the level increment on success.
// The scene holds a CustomGameManager, which derives from it.
#include "game/state/GameManagerBase.h"

class GameManager : public BaseTemplate::Managers::GameManagerBase<GameManager> {
  ATELIER_OBJECT(GameManager, BaseTemplate::Managers::GameManagerBase<GameManager>)
 public:
  void Awake() override;
  void HandleSuccess() override;
};

extern template class BaseTemplate::Managers::GameManagerBase<GameManager>;
