#pragma once
// Where a level of the world-progress bar stands against the current level.
#include "engine/core/TypeMacros.h"

enum class MilestoneItemState : int { Passed = 0, Current = 1, Upcoming = 2 };
ATELIER_ENUM(MilestoneItemState)
