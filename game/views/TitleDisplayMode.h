#pragma once
// How the main menu shows the game's title.
#include "engine/core/TypeMacros.h"

namespace BaseTemplate::UI {

enum class TitleDisplayMode : int { TEXT = 0, IMAGE = 1 };
ATELIER_ENUM(TitleDisplayMode)

}  // namespace BaseTemplate::UI
