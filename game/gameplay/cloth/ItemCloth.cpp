#include "game/gameplay/cloth/ItemCloth.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/cloth/CharacterClothColor.h"  // the shared UpdateBlock rule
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
  if (!_renderer) _renderer.Reset(GetComponent<engine::SkinnedMeshRenderer>());
  return _renderer.get();
}

void ItemCloth::Awake() {
  engine::SkinnedMeshRenderer* r = relatedMesh();
  if (!r) return;
  std::vector<engine::Ref<engine::Material>> copies;
  for (const auto& m : r->sharedMaterials()) {
    if (!m) {
      copies.emplace_back();
      continue;
    }
    auto copy = m->Clone();
    copy->SetName(m->name() + " uncolored");
    copies.emplace_back(engine::RuntimeAssets::Keep(std::move(copy), gameObject()->scene()));
  }
  r->SetSharedMaterials(std::move(copies));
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
  if (_additionalMaterialIndex != _materialIndex) {
    CharacterClothColor::UpdateBlock(_additionalBlock, color, _additionalColorFactor, first);
    r->SetPropertyBlock(_additionalBlock, _additionalMaterialIndex);
  }
  _startColor.Reset();
}
