#pragma once
// A designer reference to a scene by its project path ("scenes/Game 16.scene.json").
#include <string>

#include "engine/core/TypeMacros.h"

struct SceneReference {
  std::string scenePath;
  const std::string& ScenePath() const { return scenePath; }
  ATELIER_RECORD(SceneReference)
};
