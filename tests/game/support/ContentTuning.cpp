/*
 * Makes the game's own content folder current to load its tuning asset, and finds the smallest
 * positive number in a list of steps.
 */
#include "tests/game/support/ContentTuning.h"

#include <algorithm>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "tests/support/RunProgram.h"

namespace atelier::test {

GameLevelingVariables* ContentTuning() {
  engine::ContentDir::SetCurrent(GameContentDir());
  return engine::AssetDatabase::Load<GameLevelingVariables>("data/leveling/LevelingVariables.asset.json");
}

float TightestStep(const std::vector<BaseTemplate::Leveling::LevelingFloats>& steps, float fallback) {
  float v = fallback;
  // Zero and negative values are skipped: with fallback 5, {0, 3} and {2, -1} give 2.
  for (const auto& step : steps)
    for (float value : step.ContentArray)
      if (value > 0) v = std::min(v, value);
  return v;
}

}  // namespace atelier::test
