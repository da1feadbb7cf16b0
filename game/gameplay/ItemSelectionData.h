#pragma once
// One group of the accessory step's item panel: its name and icon, and the garment (and material
// slot) that its accessories re-skin. The offered accessories, textures and palette, and the
// garment a picked colour goes to, join this record with the item assets and the colouring cloth.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"

namespace engine {
class SkinnedMeshRenderer;
class Sprite;
}  // namespace engine

struct ItemSelectionData {
  std::string group;
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::SkinnedMeshRenderer> relatedMesh;  // may be empty
  int materialIndex = 0;

  ATELIER_RECORD(ItemSelectionData)
};
