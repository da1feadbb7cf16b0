/*
 * Registers the fields of an item panel group with the reflection system by name. The header only
 * forward-declares the types its references point to, so their full definitions are included here.
 */
#include "game/gameplay/ItemSelectionData.h"

#include "engine/core/Reflection.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/cloth/CharacterClothColor.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/items/PaletteScriptable.h"

ATELIER_REFLECT_RECORD(ItemSelectionData) {
  b.Field("group", &ItemSelectionData::group)
      .Field("icon", &ItemSelectionData::icon)
      .Field("relatedMesh", &ItemSelectionData::relatedMesh)
      .Field("materialIndex", &ItemSelectionData::materialIndex)
      .Field("accessoryGroup", &ItemSelectionData::accessoryGroup)
      .Field("textures", &ItemSelectionData::textures)
      .Field("palette", &ItemSelectionData::palette)
      .Field("clothColor", &ItemSelectionData::clothColor);
}
