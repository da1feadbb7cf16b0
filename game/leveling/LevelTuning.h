#pragma once
// The rating windows of the running level: the built-in windows, tightened by the steps of the
// scene's GameLevelingManager tuning asset where it gives a value for the level. Read once per
// drag, gauge release or ironing, not every frame (a step with random access draws from the
// level's random sequence).
#include <vector>

#include "game/leveling/LevelingFloats.h"

class GameLevelingManager;

struct LevelTuning {
  static constexpr float kAdjustPerfectDistanceIn = 0.02f;
  static constexpr float kAdjustPerfectDistanceOut = 0.1f;
  static constexpr float kAdjustGoodBlendOffset = 60.0f;  // good window: 100 ± 60
  static constexpr float kResizePerfectWindow = 0.1f;     // share of the gauge on either side
  static constexpr float kSmoothMaxTargetValue = 100.0f;  // no cap on a garment's own target

  float adjustPerfectDistanceIn = kAdjustPerfectDistanceIn;
  float adjustPerfectDistanceOut = kAdjustPerfectDistanceOut;
  float adjustGoodBlendOffset = kAdjustGoodBlendOffset;
  float resizePerfectWindow = kResizePerfectWindow;
  float smoothMaxTargetValue = kSmoothMaxTargetValue;

  // The windows of the scene's game leveling manager at its level; the built-in ones without it.
  static LevelTuning Current();
  // The windows `manager` gives at its level (null: the built-in ones).
  static LevelTuning For(GameLevelingManager* manager);
};
