#pragma once
// How a leveling step picks its value: at random, or by the level's position inside the step.
#include "engine/core/TypeMacros.h"

namespace BaseTemplate::Leveling {

enum class AccessMode : int { RANDOM = 0, ORDERED = 1 };
ATELIER_ENUM(AccessMode)

}  // namespace BaseTemplate::Leveling
