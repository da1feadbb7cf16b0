/*
 * Registers the palette's list of colour swatches with reflection.
 */
#include "game/items/PaletteScriptable.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(PaletteScriptable) { b.Field("colorScriptables", &PaletteScriptable::colorScriptables); }
