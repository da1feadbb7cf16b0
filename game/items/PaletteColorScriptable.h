#pragma once
// One colour swatch of a palette: the four tones a garment's toon material is drawn with. The
// colouring components (CharacterClothColor, ItemCloth) write them into override blocks; the
// colour buttons of the accessory step show the main tone.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/economy/ItemObject.h"

class PaletteColorScriptable : public engine::Object {
  ATELIER_OBJECT(PaletteColorScriptable, engine::Object)
 public:
  engine::Color mainColor = engine::Color::white();
  // A tone whose alpha is 0 is not written: the material keeps its own.
  engine::Color highlightColor = engine::Color::clear();
  engine::Color shadowColor = engine::Color::clear();
  engine::Color specularColor = engine::Color::clear();
  engine::Ref<ItemObject> itemObject;  // the swatch's shop item; none = free
};
