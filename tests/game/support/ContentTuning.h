#pragma once
// The game's own per-level tuning asset (the build's content folder) and the extremes of its steps.
#include <vector>

#include "game/leveling/GameLevelingVariables.h"

namespace atelier::test {

// Sets the content folder to the game's and loads its tuning asset (null when it cannot).
GameLevelingVariables* ContentTuning();
// The smallest positive value a list of steps gives at any level; `fallback` when none is smaller.
float TightestStep(const std::vector<BaseTemplate::Leveling::LevelingFloats>& steps, float fallback);

}  // namespace atelier::test
