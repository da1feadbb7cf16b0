#pragma once
// Base of the per-level tuning assets: the frame rate a level runs at and the level pipeline.
// Game-specific tuning assets derive from it and add their leveling steps and curves.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/boot/LevelPipelineScriptable.h"

namespace BaseTemplate::Leveling {

class LevelingVariablesBase : public engine::Object {
  ATELIER_OBJECT(LevelingVariablesBase, engine::Object)
 public:
  int TargetFrameRate = 60;
  engine::Ref<LevelPipelineScriptable> LevelPipeline;

 protected:
  LevelingVariablesBase() = default;  // only the concrete assets are made
};

}  // namespace BaseTemplate::Leveling
