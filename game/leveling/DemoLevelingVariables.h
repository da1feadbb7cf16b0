#pragma once
// The tuning asset of the framework's demo scene: a welcome message and a player colour per level
// step, and a size multiplier curve over the level.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/leveling/LevelingColors.h"
#include "game/leveling/LevelingStrings.h"
#include "game/leveling/LevelingVariablesBase.h"

namespace BaseTemplate::Leveling {

class DemoLevelingVariables : public LevelingVariablesBase {
  ATELIER_OBJECT(DemoLevelingVariables, LevelingVariablesBase)
 public:
  std::vector<LevelingStrings> WelcomeMessages;
  std::vector<LevelingColors> PlayerColors;
  engine::AnimationCurve PlayerSizeMultiplier;
};

}  // namespace BaseTemplate::Leveling
