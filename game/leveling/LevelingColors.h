#pragma once
// A leveling step of RGBA colours.
#include "engine/core/Reflection.h"
#include "game/leveling/LevelingContent.h"

namespace BaseTemplate::Leveling {

struct LevelingColors : LevelingContent<engine::Color> {
  ATELIER_INLINE_RECORD(LevelingColors, "LevelingColors") { ReflectContent(b); }
};

}  // namespace BaseTemplate::Leveling
