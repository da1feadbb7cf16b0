#pragma once
// The concrete leveling manager placed in level scenes (and in the framework's demo scene).
#include "game/leveling/DemoLevelingVariables.h"
#include "game/leveling/LevelingManagerBase.h"

namespace BaseTemplate::Leveling {

class DemoLevelingManager;
using DemoLevelingManagerBase = LevelingManagerBase<DemoLevelingManager, DemoLevelingVariables>;

class DemoLevelingManager : public DemoLevelingManagerBase {
  ATELIER_OBJECT(DemoLevelingManager, DemoLevelingManagerBase)
};

}  // namespace BaseTemplate::Leveling
