/*
 * Registers the five rating-window step lists by name. LevelTuning reads them for the current
 * level and keeps its built-in window where a list is empty.
 */
#include "game/leveling/GameLevelingVariables.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(GameLevelingVariables) {
  b.Field("AdjustPerfectDistanceIn", &GameLevelingVariables::AdjustPerfectDistanceIn)
      .Field("AdjustPerfectDistanceOut", &GameLevelingVariables::AdjustPerfectDistanceOut)
      .Field("AdjustGoodBlendOffset", &GameLevelingVariables::AdjustGoodBlendOffset)
      .Field("ResizePerfectWindow", &GameLevelingVariables::ResizePerfectWindow)
      .Field("SmoothMaxTargetValue", &GameLevelingVariables::SmoothMaxTargetValue);
}
