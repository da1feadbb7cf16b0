#pragma once
// A leveling step of 3D vectors.
#include "engine/core/Reflection.h"
#include "game/leveling/LevelingContent.h"

namespace BaseTemplate::Leveling {

struct LevelingVector3s : LevelingContent<engine::Vector3> {
  ATELIER_INLINE_RECORD(LevelingVector3s, "LevelingVector3s") { ReflectContent(b); }
};

}  // namespace BaseTemplate::Leveling
