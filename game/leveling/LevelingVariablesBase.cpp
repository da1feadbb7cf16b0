/*
 * Registers the settings that the tuning assets share, the target frame rate and the level
 * pipeline.
 */
#include "game/leveling/LevelingVariablesBase.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::Leveling {

ATELIER_REFLECT(LevelingVariablesBase) {
  b.Field("TargetFrameRate", &LevelingVariablesBase::TargetFrameRate)
      .Field("LevelPipeline", &LevelingVariablesBase::LevelPipeline);
}

}  // namespace BaseTemplate::Leveling
