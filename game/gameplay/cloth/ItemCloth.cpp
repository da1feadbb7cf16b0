/*
 * Colours a garment through override blocks on materials of its own. Awake makes the material
 * copies, Start applies the start colour if one is still set, and both Start and outside callers
 * go through SetColor.
 */
#include "game/gameplay/cloth/ItemCloth.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/cloth/CharacterClothColor.h"  // the shared colour rule and material copies
#include "game/items/PaletteColorScriptable.h"

ATELIER_REFLECT(ItemCloth) {
  b.Field("_materialIndex", &ItemCloth::_materialIndex)
      .Field("_additionalMaterialIndex", &ItemCloth::_additionalMaterialIndex)
      .Field("_additionalColorFactor", &ItemCloth::_additionalColorFactor)
      .Field("_startColor", &ItemCloth::_startColor);
}

ItemCloth::ItemCloth() = default;
ItemCloth::~ItemCloth() = default;

engine::SkinnedMeshRenderer* ItemCloth::relatedMesh() {
  // A failed lookup leaves _renderer null, so the next call tries again.
  if (!_renderer) _renderer.Reset(GetComponent<engine::SkinnedMeshRenderer>());
  return _renderer.get();
}

void ItemCloth::Awake() {
  if (engine::SkinnedMeshRenderer* r = relatedMesh()) CharacterClothColor::UseOwnMaterialCopies(*r, " uncolored", *this);
}

void ItemCloth::Start() {
  if (_startColor) SetColor(_startColor.get());
}

void ItemCloth::SetColor(const PaletteColorScriptable* color) {
  engine::SkinnedMeshRenderer* r = relatedMesh();
  if (!color || !r) return;
  const engine::Material* first = r->sharedMaterial();
  CharacterClothColor::UpdateBlock(_block, color, 1.0f, first);
  r->SetPropertyBlock(_block, _materialIndex);
  // When both indexes name one slot, a second block would replace the full tone with the scaled
  // one. With slots 0 and 1 and factor 0.5, slot 1 gets the colour at 0.5.
  if (_additionalMaterialIndex != _materialIndex) {
    CharacterClothColor::UpdateBlock(_additionalBlock, color, _additionalColorFactor, first);
    r->SetPropertyBlock(_additionalBlock, _additionalMaterialIndex);
  }
  // Cleared last because color may come from this very reference. A colour set before Start also
  // keeps Start from painting over it.
  _startColor.Reset();
}
