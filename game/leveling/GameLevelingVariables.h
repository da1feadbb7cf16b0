#pragma once
// The game's per-level tuning asset: the rating windows of the dressing steps, as leveling steps
// (a step applies from its LowerStepLevel upward). A value with no steps, or a level below its
// first step, keeps the game's built-in window (LevelTuning).
#include <vector>

#include "game/leveling/LevelingFloats.h"
#include "game/leveling/LevelingVariablesBase.h"

class GameLevelingVariables : public BaseTemplate::Leveling::LevelingVariablesBase {
  ATELIER_OBJECT(GameLevelingVariables, BaseTemplate::Leveling::LevelingVariablesBase)
 public:
  // Adjust: distance from the target (world units) at which the ring snaps on it …
  std::vector<BaseTemplate::Leveling::LevelingFloats> AdjustPerfectDistanceIn;
  // … and within which a snapped ring stays on it.
  std::vector<BaseTemplate::Leveling::LevelingFloats> AdjustPerfectDistanceOut;
  // Adjust: a release within 100 ± this progress is good.
  std::vector<BaseTemplate::Leveling::LevelingFloats> AdjustGoodBlendOffset;
  // Resize: a release within target ± this share of the gauge is perfect.
  std::vector<BaseTemplate::Leveling::LevelingFloats> ResizePerfectWindow;
  // Smooth: the most crumples (percent) a garment may keep and count as smooth.
  std::vector<BaseTemplate::Leveling::LevelingFloats> SmoothMaxTargetValue;
};
