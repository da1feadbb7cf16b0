#pragma once
// What one step of a level asks of the player. The sequencer starts work for Adjust, Resize, Smooth
// and Accessory; Cut and Empty start nothing and nothing advances past them (levels leave them out).
#include "engine/core/TypeMacros.h"

enum class GameplayAction : int { Adjust = 0, Resize = 1, Smooth = 2, Cut = 3, Empty = 4, Accessory = 5 };
ATELIER_ENUM(GameplayAction)
