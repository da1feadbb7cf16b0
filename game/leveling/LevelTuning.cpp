#include "game/leveling/LevelTuning.h"

#include "game/leveling/GameLevelingManager.h"

namespace {

// The step value for the manager's level; `fallback` when there are no steps or the level is below
// the first one (the built-in window holds there).
float TunedValue(GameLevelingManager& manager, const std::vector<BaseTemplate::Leveling::LevelingFloats>& steps,
                 float fallback) {
  if (steps.empty() || manager.GetLevel() < steps.front().LowerStepLevel) return fallback;
  const float value = manager.GetStepValue(steps);
  return value > 0 ? value : fallback;
}

}  // namespace

LevelTuning LevelTuning::Current() { return For(GameLevelingManager::Instance()); }

LevelTuning LevelTuning::For(GameLevelingManager* manager) {
  LevelTuning t;
  GameLevelingVariables* vars = manager ? manager->LevelingVars() : nullptr;
  if (!vars) return t;
  t.adjustPerfectDistanceIn = TunedValue(*manager, vars->AdjustPerfectDistanceIn, t.adjustPerfectDistanceIn);
  t.adjustPerfectDistanceOut = TunedValue(*manager, vars->AdjustPerfectDistanceOut, t.adjustPerfectDistanceOut);
  t.adjustGoodBlendOffset = TunedValue(*manager, vars->AdjustGoodBlendOffset, t.adjustGoodBlendOffset);
  t.resizePerfectWindow = TunedValue(*manager, vars->ResizePerfectWindow, t.resizePerfectWindow);
  t.smoothMaxTargetValue = TunedValue(*manager, vars->SmoothMaxTargetValue, t.smoothMaxTargetValue);
  return t;
}
