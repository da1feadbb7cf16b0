/*
 * Colours a garment by writing palette tones into material property blocks, and controls its
 * render order and outline. Awake gives the renderer its own material copies, Start applies the
 * start colour, and SetColor or the SetupBlock pair replace it later. One block goes to the main
 * material slot and, when _additionalMaterialIndex is above 0, a second block scaled by
 * _additionalColorFactor goes to another slot. The outline methods share a cached component, which
 * ShowOutline creates when it is missing.
 */
#include "game/gameplay/cloth/CharacterClothColor.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/outline/Outline.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "game/items/PaletteColorScriptable.h"

using engine::MaterialPropertyBlock;

ATELIER_REFLECT(CharacterClothColor) {
  b.Field("_renderer", &CharacterClothColor::_renderer)
      .Field("_additionalRenderers", &CharacterClothColor::_additionalRenderers)
      .Field("_materialIndex", &CharacterClothColor::_materialIndex)
      .Field("_additionalMaterialIndex", &CharacterClothColor::_additionalMaterialIndex)
      .Field("_additionalColorFactor", &CharacterClothColor::_additionalColorFactor)
      .Field("_startColor", &CharacterClothColor::_startColor)
      .Field("_clothSmooth", &CharacterClothColor::_clothSmooth)
      .Field("_outline", &CharacterClothColor::_outline);
}

CharacterClothColor::CharacterClothColor() = default;
CharacterClothColor::~CharacterClothColor() = default;

void CharacterClothColor::UpdateBlock(MaterialPropertyBlock& block, const PaletteColorScriptable* color, float factor,
                                      const engine::Material* material) {
  // A null colour leaves the block as it was, before the Clear, so the earlier tones survive.
  if (!color) return;
  // The block is reused: a tone the new colour leaves out must fall back to the material's own.
  block.Clear();
  block.SetColor("_Color", color->mainColor * factor);
  auto tone = [&](const char* property, engine::Color value) {
    // A tone with zero alpha counts as not set, and the test is made before scaling by the factor.
    // Without a material no tone is written, just the main colour.
    if (value.a > 0.0f && material && material->HasProperty(property)) block.SetColor(property, value * factor);
  };
  tone("_HColor", color->highlightColor);
  tone("_SColor", color->shadowColor);
  tone("_SpecColor", color->specularColor);
}

void CharacterClothColor::UseOwnMaterialCopies(engine::SkinnedMeshRenderer& renderer, const std::string& suffix,
                                               const engine::Component& owner) {
  std::vector<engine::Ref<engine::Material>> copies;
  for (const auto& m : renderer.sharedMaterials()) {
    if (!m) {
      // An empty slot stays empty in the new list, so the slot indices used for the property
      // blocks still point at the same materials.
      copies.emplace_back();
      continue;
    }
    auto copy = m->Clone();
    copy->SetName(m->name() + suffix);
    // Keep takes over ownership of the clone together with the owner's scene; the list itself
    // stores just the references.
    copies.emplace_back(engine::RuntimeAssets::Keep(std::move(copy), owner.gameObject()->scene()));
  }
  renderer.SetSharedMaterials(std::move(copies));
}

void CharacterClothColor::Awake() {
  // Update writes a render queue into the material. Without copies that would change it for each
  // renderer sharing the asset.
  if (engine::SkinnedMeshRenderer* r = _renderer.get()) UseOwnMaterialCopies(*r, "(Instance)", *this);
}

void CharacterClothColor::Start() {
  engine::SkinnedMeshRenderer* r = _renderer.get();
  const PaletteColorScriptable* start = _startColor.get();
  if (!start || !r) return;
  const engine::Material* first = r->sharedMaterial();
  // A local block is used, so _block stays unfilled by the start colour until SetColor or
  // SetupBlock writes it.
  MaterialPropertyBlock b;
  UpdateBlock(b, start, 1.0f, first);
  r->SetPropertyBlock(b, _materialIndex);
  // Slot 0 cannot serve as the additional slot: an index of 0 means there is none.
  if (_additionalMaterialIndex > 0) {
    UpdateBlock(_additionalBlock, start, _additionalColorFactor, first);
    r->SetPropertyBlock(_additionalBlock, _additionalMaterialIndex);
  }
  for (const auto& extra : _additionalRenderers)
    if (extra) extra->SetPropertyBlock(b, _additionalMaterialIndex);
  if (CharacterClothSmooth* smooth = _clothSmooth.get()) smooth->SetBlock(b);
}

void CharacterClothColor::Update() {
  engine::SkinnedMeshRenderer* r = _renderer.get();
  if (!r) return;
  engine::Material* m = r->sharedMaterial();
  if (!m) return;
  // Garments are drawn in sibling order: index 2 gets the geometry queue plus 2 and comes after
  // index 1. It is worked out each frame, so reordering the siblings takes effect, and the
  // material is written just when the value differs.
  const int queue = engine::RenderQueue::kGeometry + r->transform()->GetSiblingIndex();
  if (m->renderQueue() != queue) m->SetRenderQueue(queue);
}

void CharacterClothColor::SetColor(const PaletteColorScriptable* color) {
  engine::SkinnedMeshRenderer* r = _renderer.get();
  if (!color || !r) return;
  const engine::Material* first = r->sharedMaterial();
  UpdateBlock(_block, color, 1.0f, first);
  r->SetPropertyBlock(_block, _materialIndex);
  if (_additionalMaterialIndex > 0) {
    // The tones are tested against the same material as the main block, not against the material
    // in the additional slot.
    UpdateBlock(_additionalBlock, color, _additionalColorFactor, first);
    r->SetPropertyBlock(_additionalBlock, _additionalMaterialIndex);
  }
  for (const auto& extra : _additionalRenderers)
    if (extra) extra->SetPropertyBlock(_block, _materialIndex);
}

void CharacterClothColor::SetupBlock(const MaterialPropertyBlock& block) {
  // The block is taken as given, without UpdateBlock's clearing or tone checks, and kept in _block
  // so that it matches what the renderers show.
  _block = block;
  if (engine::SkinnedMeshRenderer* r = _renderer.get()) r->SetPropertyBlock(_block, _materialIndex);
  for (const auto& extra : _additionalRenderers)
    if (extra) extra->SetPropertyBlock(_block, _materialIndex);
}

void CharacterClothColor::SetupAdditionalBlock(const MaterialPropertyBlock& block) {
  // The block is stored even when there is no additional slot to show it.
  _additionalBlock = block;
  if (_additionalMaterialIndex <= 0) return;
  if (engine::SkinnedMeshRenderer* r = _renderer.get()) r->SetPropertyBlock(_additionalBlock, _additionalMaterialIndex);
}

engine::Outline* CharacterClothColor::FindOutline() {
  if (engine::Outline* o = _outline.get()) return o;
  engine::SkinnedMeshRenderer* r = _renderer.get();
  if (!r) return nullptr;
  // A found component is cached, but a miss is not, so one added to the renderer later is still
  // picked up.
  _outline.Reset(r->GetComponent<engine::Outline>());
  return _outline.get();
}

void CharacterClothColor::Activate() {
  // The service switch is not tied to this garment, so it is turned on here, while ShowOutline
  // alone affects just this garment's component.
  engine::OutlineService::SetEnabled(true);
  ShowOutline();
}

void CharacterClothColor::ShowOutline() {
  engine::SkinnedMeshRenderer* r = _renderer.get();
  if (!r) return;
  engine::Outline* o = FindOutline();
  if (!o) {
    o = r->gameObject()->AddComponent<engine::Outline>();
    _outline.Reset(o);
  }
  if (o) o->SetEnabled(true);
}

void CharacterClothColor::HideOutline() {
  // Uses the lookup without creating anything: a garment that has no outline needs none added to
  // hide it. The service is switched off in either case.
  if (engine::Outline* o = FindOutline()) o->SetEnabled(false);
  engine::OutlineService::SetEnabled(false);
}

void CharacterClothColor::SetOutline(bool enable) {
  if (engine::Outline* o = FindOutline()) o->SetEnabled(enable);
}

void CharacterClothColor::Hide() { gameObject()->SetActive(false); }

engine::Color CharacterClothColor::startColor() const {
  const PaletteColorScriptable* start = _startColor.get();
  // A clear colour stands for a missing start colour, so callers need no null check.
  return start ? start->mainColor : engine::Color::clear();
}
