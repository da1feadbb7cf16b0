#pragma once
// One group of the accessory step's item panel: its name and icon, the garment (and material slot)
// that its accessories re-skin, the colours offered and the garment a picked colour goes to. The
// offered accessories and textures join this record with the accessory assets.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"

namespace engine {
class SkinnedMeshRenderer;
class Sprite;
}  // namespace engine
class CharacterClothColor;
class PaletteScriptable;

struct ItemSelectionData {
  std::string group;
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::SkinnedMeshRenderer> relatedMesh;  // may be empty
  int materialIndex = 0;
  engine::Ref<PaletteScriptable> palette;          // the colours offered
  engine::Ref<CharacterClothColor> clothColor;     // may be empty: the garment a colour goes to

  ATELIER_RECORD(ItemSelectionData)
};
