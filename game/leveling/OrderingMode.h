#pragma once
// What an ORDERED leveling step gives past its last value: start over, or keep the last one.
#include "engine/core/TypeMacros.h"

namespace BaseTemplate::Leveling {

enum class OrderingMode : int { LOOP = 0, KEEP_LAST_VALUE = 1 };
ATELIER_ENUM(OrderingMode)

}  // namespace BaseTemplate::Leveling
