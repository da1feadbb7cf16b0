/*
 * Gives the boolean event channel its reflection entry, without fields.
 */
#include "game/services/BoolEventSO.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(BoolEventSO) {}
