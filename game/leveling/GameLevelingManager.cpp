/*
 * Supplies the type's reflection entry, empty as it adds no fields.
 */
#include "game/leveling/GameLevelingManager.h"

ATELIER_REFLECT(GameLevelingManager) {}
