#pragma once
// Small shared helpers of the game: the pointer-over-interface test (Player's rotation and zoom) and
// the colour match of the item panel.
#include <string>

#include "engine/math/Color.h"

namespace CustomTools {

// Casts a user-interface ray at the pointer position and keeps the controls hit (topmost first);
// true when there is at least one.
bool IsOverUI();
// Whether the topmost control kept by the last IsOverUI() call is named `name` (false for none).
bool IsOverUI(const std::string& name);
// Channel by channel, the values × 100 truncated to integers are equal.
bool IsEquals(engine::Color a, engine::Color b);

}  // namespace CustomTools
