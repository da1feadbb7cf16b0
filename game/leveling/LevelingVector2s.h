#pragma once
// A leveling step of 2D vectors.
#include "engine/core/Reflection.h"
#include "game/leveling/LevelingContent.h"

namespace BaseTemplate::Leveling {

struct LevelingVector2s : LevelingContent<engine::Vector2> {
  ATELIER_INLINE_RECORD(LevelingVector2s, "LevelingVector2s") { ReflectContent(b); }
};

}  // namespace BaseTemplate::Leveling
