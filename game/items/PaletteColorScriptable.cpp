/*
 * Registers the swatch's four tones and its shop item with reflection, each under the same name as
 * its member.
 */
#include "game/items/PaletteColorScriptable.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(PaletteColorScriptable) {
  b.Field("mainColor", &PaletteColorScriptable::mainColor)
      .Field("highlightColor", &PaletteColorScriptable::highlightColor)
      .Field("shadowColor", &PaletteColorScriptable::shadowColor)
      .Field("specularColor", &PaletteColorScriptable::specularColor)
      .Field("itemObject", &PaletteColorScriptable::itemObject);
}
