#pragma once
// The state of a level scene, owned by the GlobalStateManager.
#include "engine/core/TypeMacros.h"

namespace BaseTemplate::Utils {

enum class GameState : int { MAIN_MENU = 0, GAME = 1, SUCCESS = 2, FAILURE = 3 };
ATELIER_ENUM(GameState)

const char* GameStateName(GameState state);

}  // namespace BaseTemplate::Utils
