#pragma once
// One group of the accessory step's item panel: its name and icon, the garment (and material slot)
// that its patterns re-skin, the accessories, patterns and colours offered, and the garment a
// picked colour goes to.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"

namespace engine {
class SkinnedMeshRenderer;
class Sprite;
}  // namespace engine
class AccessoryGroupScriptable;
class CharacterClothColor;
class PaletteScriptable;

struct ItemSelectionData {
  std::string group;
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::SkinnedMeshRenderer> relatedMesh;  // may be empty
  int materialIndex = 0;
  engine::Ref<AccessoryGroupScriptable> accessoryGroup;  // an accessory tab's accessories
  engine::Ref<AccessoryGroupScriptable> textures;        // a pattern tab's patterns
  engine::Ref<PaletteScriptable> palette;          // set: a pattern-and-colour tab
  engine::Ref<CharacterClothColor> clothColor;     // may be empty: the garment a colour goes to

  ATELIER_RECORD(ItemSelectionData)
};
