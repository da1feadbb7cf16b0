/*
 * Shows, hides and recolours one meta item. Awake hides it through its unlock effects; activation
 * brings it back through the same effects, at once or animated, and then switches off the objects
 * in hideOtherItems. A colour choice goes through UpdateDecoration to the object's decoration
 * component, which tints material slots or swaps a shared material, after which the splash and the
 * scale-up play. The effects are looked up again on each call, not cached.
 */
#include "game/meta/ItemMeta.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/MathReflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Quillon::Meta {

ATELIER_REFLECT(ItemUnlockInstant) {}
ATELIER_REFLECT(ItemUnlockParticle) { b.Field("effect", &ItemUnlockParticle::effect); }
ATELIER_REFLECT(ItemUnlockScaleUp) {
  b.Field("animationCurve", &ItemUnlockScaleUp::animationCurve)
      .Field("duration", &ItemUnlockScaleUp::duration)
      .Field("delayToStart", &ItemUnlockScaleUp::delayToStart)
      .Field("myTransform", &ItemUnlockScaleUp::myTransform)
      .Field("_finalScale", &ItemUnlockScaleUp::_finalScale);
}
ATELIER_REFLECT_RECORD(DecorationRenderer) {
  b.Field("renderer", &DecorationRenderer::renderer).Field("MaterialsIndex", &DecorationRenderer::MaterialsIndex);
}
ATELIER_REFLECT(ItemDecorationColor) {
  b.Field("color0", &ItemDecorationColor::color0)
      .Field("color1", &ItemDecorationColor::color1)
      .Field("color2", &ItemDecorationColor::color2)
      .Field("renderersToDecorate", &ItemDecorationColor::renderersToDecorate)
      .Method("SetColor1", &ItemDecorationColor::SetColor1)
      .Method("SetColor2", &ItemDecorationColor::SetColor2);
}
ATELIER_REFLECT(ItemDecorationMaterial) {
  b.Field("renderers", &ItemDecorationMaterial::renderers).Field("materials", &ItemDecorationMaterial::materials);
}
ATELIER_REFLECT(ItemMeta) {
  b.Field("itemMetaRef", &ItemMeta::itemMetaRef)
      .Field("hideOtherItems", &ItemMeta::hideOtherItems)
      .Field("uiPivot", &ItemMeta::uiPivot)
      .Field("splashParticle", &ItemMeta::splashParticle);
}

// ---- effects

void ItemUnlockInstant::Play() { gameObject()->SetActive(true); }
void ItemUnlockInstant::InstantAppear() { gameObject()->SetActive(true); }
void ItemUnlockInstant::Hide() { gameObject()->SetActive(false); }

void ItemUnlockParticle::Play() {
  if (engine::ParticleSystem* ps = effect.get()) ps->Play();
}

engine::Transform* ItemUnlockScaleUp::Target() { return myTransform ? myTransform.get() : transform(); }

void ItemUnlockScaleUp::Play() {
  Target()->SetLocalScale({0, 0, 0});
  // Stops a scale-up still running, so that two routines never write the scale together; a
  // repeated Play starts again from zero.
  StopAllRoutines();
  if (gameObject()->activeInHierarchy()) StartRoutine(ScaleUp());
}

engine::Routine ItemUnlockScaleUp::ScaleUp() {
  if (delayToStart > 0) co_await engine::Seconds(delayToStart);
  for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
    // The curve is read at the elapsed share of the duration: 0.25 s into 0.5 s reads it at 0.5,
    // and the result multiplies the final scale.
    Target()->SetLocalScale(_finalScale * animationCurve.Evaluate(duration > 0 ? t / duration : 1));
    co_await engine::NextFrame();
  }
  // The last frame rarely lands exactly on the duration, so the exact final scale is set here. A
  // duration of 0 skips the loop and comes straight to this line.
  Target()->SetLocalScale(_finalScale);
}

void ItemUnlockScaleUp::InstantAppear() {
  StopAllRoutines();
  Target()->SetLocalScale(_finalScale);
}

void ItemUnlockScaleUp::Hide() {
  // The full scale is recorded on the first Hide only. A later Hide may find the target at zero or
  // halfway through growing, and recording that would lose the real size.
  if (!_finalKnown) {
    _finalScale = Target()->localScale();
    _finalKnown = true;
  }
  Target()->SetLocalScale({0, 0, 0});
}

// ---- decorations

void ItemDecorationColor::Setup(int32_t, engine::Color colour) {
  for (const DecorationRenderer& entry : renderersToDecorate) {
    engine::Renderer* r = entry.renderer.get();
    if (!r) continue;
    for (int32_t slot : entry.MaterialsIndex) {
      if (slot < 0 || slot >= r->materialCount()) continue;
      engine::MaterialPropertyBlock block;
      // The slot's block is read, changed and written back, so that its other overrides are kept
      // along with the new colour.
      r->GetPropertyBlock(block, slot);
      block.SetColor("_Color", colour);
      r->SetPropertyBlock(block, slot);
    }
  }
}

void ItemDecorationMaterial::Setup(int32_t index, engine::Color) {
  // This decoration goes by index alone and ignores the colour; an index outside the list leaves
  // the renderers as they are.
  if (index < 0 || index >= static_cast<int32_t>(materials.size())) return;
  for (const auto& r : renderers)
    if (r) r->SetSharedMaterial(materials[index].get());
}

// ---- item

std::vector<IItemUnlockEffect*> ItemMeta::Effects() const {
  std::vector<IItemUnlockEffect*> out;
  // Effects are found by casting each component to the interface, so a new effect type takes part
  // without being listed here.
  for (engine::Component* c : gameObject()->GetComponentsInChildren<engine::Component>(true))
    if (auto* effect = dynamic_cast<IItemUnlockEffect*>(c)) out.push_back(effect);
  return out;
}

void ItemMeta::Awake() {
  // An item without effects gets one that simply switches its object on and off. The loop below
  // looks the effects up again, so the added one is hidden too.
  if (Effects().empty()) gameObject()->AddComponent<ItemUnlockInstant>();
  for (IItemUnlockEffect* effect : Effects()) effect->Hide();
}

void ItemMeta::InstantActivate() {
  for (IItemUnlockEffect* effect : Effects()) effect->InstantAppear();
  _shown = true;
  HideOtherItems();
}

void ItemMeta::InstantActivate(int32_t index, const ItemMetaData& item) {
  InstantActivate();
  if (item.Colors.empty()) return;
  // A choice outside the list falls back to the first colour: index 5 with three colours becomes
  // 0.
  if (index < 0 || index >= static_cast<int32_t>(item.Colors.size())) index = 0;
  UpdateDecoration(index, item.Colors[static_cast<size_t>(index)]);
}

void ItemMeta::ActivateWithAnimation() {
  // The object is switched on before the effects play, because ItemUnlockScaleUp starts its
  // routine only when active in the hierarchy.
  gameObject()->SetActive(true);
  for (IItemUnlockEffect* effect : Effects()) effect->Play();
  _shown = true;
  HideOtherItems();
}

void ItemMeta::UpdateDecoration(int32_t index, engine::Color colour) {
  IItemDecoration* decoration = nullptr;
  for (engine::Component* c : gameObject()->GetComponents<engine::Component>())
    if ((decoration = dynamic_cast<IItemDecoration*>(c))) break;
  // Only the first decoration on this object itself is used; without one there is no splash and no
  // bounce either.
  if (!decoration) return;
  decoration->Setup(index, colour);
  if (engine::GameObject* splash = splashParticle.get()) {
    for (engine::ParticleSystem* ps : splash->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      // The colour is set before Play so that the splash starts in the chosen colour.
      ps->main().startColor = colour;
      ps->Play();
    }
  }
  Bounce();
}

void ItemMeta::Bounce() {
  for (ItemUnlockScaleUp* scale : gameObject()->GetComponentsInChildren<ItemUnlockScaleUp>(true)) scale->Play();
}

void ItemMeta::HideOtherItems() {
  for (const auto& other : hideOtherItems)
    if (other) other->SetActive(false);
}

engine::Vector3 ItemMeta::Pivot() const { return uiPivot ? uiPivot->position() : transform()->position(); }

}  // namespace Quillon::Meta
