#pragma once
// A leveling step of floats.
#include "engine/core/Reflection.h"
#include "game/leveling/LevelingContent.h"

namespace BaseTemplate::Leveling {

struct LevelingFloats : LevelingContent<float> {
  ATELIER_INLINE_RECORD(LevelingFloats, "LevelingFloats") { ReflectContent(b); }
};

}  // namespace BaseTemplate::Leveling
