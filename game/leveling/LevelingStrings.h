#pragma once
// A leveling step of strings.
#include "engine/core/Reflection.h"
#include "game/leveling/LevelingContent.h"

namespace BaseTemplate::Leveling {

struct LevelingStrings : LevelingContent<std::string> {
  ATELIER_INLINE_RECORD(LevelingStrings, "LevelingStrings") { ReflectContent(b); }
};

}  // namespace BaseTemplate::Leveling
