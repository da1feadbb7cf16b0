#pragma once
// The leveling manager of the game's level scenes: the framework manager over the game's tuning
// asset.
#include "game/leveling/GameLevelingVariables.h"
#include "game/leveling/LevelingManagerBase.h"

class GameLevelingManager;
using GameLevelingManagerBase = BaseTemplate::Leveling::LevelingManagerBase<GameLevelingManager, GameLevelingVariables>;

class GameLevelingManager : public GameLevelingManagerBase {
  ATELIER_OBJECT(GameLevelingManager, GameLevelingManagerBase)
};
