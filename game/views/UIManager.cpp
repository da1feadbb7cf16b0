/*
 * Registers the concrete UI manager, which adds no reflected fields.
 */
#include "game/views/UIManager.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::Managers {

ATELIER_REFLECT(UIManager) {}

}  // namespace BaseTemplate::Managers
