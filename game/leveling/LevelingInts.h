#pragma once
// A leveling step of integers.
#include "engine/core/Reflection.h"
#include "game/leveling/LevelingContent.h"

namespace BaseTemplate::Leveling {

struct LevelingInts : LevelingContent<int> {
  ATELIER_INLINE_RECORD(LevelingInts, "LevelingInts") { ReflectContent(b); }
};

}  // namespace BaseTemplate::Leveling
