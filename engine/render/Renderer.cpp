/*
 * Keeps enabled renderers listed in the render module and works out the values each material slot
 * is drawn with. Material slots are addressed by index and grow on demand; slot blocks sit in a
 * list searched from the front, with one entry per slot at most. The Resolve methods pick a single
 * block through EffectiveBlock, ask it for the named value, then turn to the slot's material and
 * last to a fixed default.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/internal/RenderModule.h"

namespace engine {

ATELIER_REFLECT(Renderer) { b.Field("materials", &Renderer::materials_).Field("sortingOrder", &Renderer::sortingOrder_); }

Renderer::Renderer() = default;
// Also here: a component deleted without its OnDisable must not stay listed.
Renderer::~Renderer() {
  // After a normal OnDisable the entry is already gone and std::erase finds nothing, so doing both
  // is harmless.
  if (internal::RenderModule* m = internal::RenderModule::Find()) std::erase(m->renderers, this);
}

void Renderer::OnEnable() { internal::RenderModule::Get().renderers.push_back(this); }

void Renderer::OnDisable() {
  if (internal::RenderModule* m = internal::RenderModule::Find()) std::erase(m->renderers, this);
}

Matrix4x4 Renderer::localToWorldMatrix() const { return transform()->localToWorldMatrix(); }

// ---------------------------------------------------------------- materials

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) { materials_ = std::move(materials); }

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.assign(materials.begin(), materials.end());
}

Material* Renderer::sharedMaterial() const { return GetSharedMaterial(0); }

void Renderer::SetSharedMaterial(Material* material) { SetSharedMaterial(0, material); }

Material* Renderer::GetSharedMaterial(int slot) const {
  if (slot < 0 || slot >= materialCount()) return nullptr;
  return materials_[static_cast<size_t>(slot)].get();
}

void Renderer::SetSharedMaterial(int slot, Material* material) {
  if (slot < 0) {
    Log::Error("Renderer on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
               "': material slot " + std::to_string(slot) + " does not exist; nothing set");
    return;
  }
  // Slots between the old end and this one stay empty: setting slot 3 on a renderer with one slot
  // gives four slots, with 1 and 2 empty.
  if (slot >= materialCount()) materials_.resize(static_cast<size_t>(slot) + 1);
  materials_[static_cast<size_t>(slot)].Reset(material);
}

// ---------------------------------------------------------------- override blocks

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  rendererBlock_ = block;
  // An empty block counts as none, so EffectiveBlock returns null for it rather than a block
  // without values.
  hasRendererBlock_ = !block.isEmpty();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
  // The slot is not checked against materialCount(), so a block can be set before its material
  // slot exists.
  auto it = std::find_if(slotBlocks_.begin(), slotBlocks_.end(), [&](const SlotBlock& s) { return s.slot == slot; });
  if (block.isEmpty()) {
    // An empty block removes the slot's override (the renderer-wide one applies again).
    if (it != slotBlocks_.end()) slotBlocks_.erase(it);
    return;
  }
  // Replacing in place keeps one entry per slot; the lookups stop at the first match and the
  // removal above erases only one.
  if (it != slotBlocks_.end()) it->block = block;
  else slotBlocks_.push_back({slot, block});
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
  out = hasRendererBlock_ ? rendererBlock_ : MaterialPropertyBlock{};
}

// Looks at the slot's own block only: unlike EffectiveBlock, it gives an empty block when just the
// renderer-wide one is set.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
  for (const SlotBlock& s : slotBlocks_)
    if (s.slot == slot) {
      out = s.block;
      return;
    }
  out.Clear();
}

bool Renderer::HasPropertyBlock() const { return hasRendererBlock_ || !slotBlocks_.empty(); }

void Renderer::ClearPropertyBlocks() {
  rendererBlock_.Clear();
  hasRendererBlock_ = false;
  slotBlocks_.clear();
}

// The pointer leads into this renderer's own storage. Setting or removing a slot block can move or
// erase the entry, so use the result at once instead of keeping it.
const MaterialPropertyBlock* Renderer::EffectiveBlock(int slot) const {
  for (const SlotBlock& s : slotBlocks_)
    if (s.slot == slot) return &s.block;
  return hasRendererBlock_ ? &rendererBlock_ : nullptr;
}

// Blocks are not merged: if the renderer-wide block has this colour and the slot's block holds
// only a float, the colour comes from the material, not from the renderer-wide block.
Color Renderer::ResolveColor(int slot, const std::string& n) const {
  if (const MaterialPropertyBlock* b = EffectiveBlock(slot); b && b->HasColor(n)) return b->GetColor(n);
  if (Material* m = GetSharedMaterial(slot)) return m->GetColor(n);
  return Color::white();
}

float Renderer::ResolveFloat(int slot, const std::string& n) const {
  if (const MaterialPropertyBlock* b = EffectiveBlock(slot); b && b->HasFloat(n)) return b->GetFloat(n);
  if (Material* m = GetSharedMaterial(slot)) return m->GetFloat(n);
  return 0.0f;
}

Vector4 Renderer::ResolveVector(int slot, const std::string& n) const {
  if (const MaterialPropertyBlock* b = EffectiveBlock(slot); b && b->HasVector(n)) return b->GetVector(n);
  if (Material* m = GetSharedMaterial(slot)) return m->GetVector(n);
  return {};
}

Texture* Renderer::ResolveTexture(int slot, const std::string& n) const {
  if (const MaterialPropertyBlock* b = EffectiveBlock(slot); b && b->HasTexture(n)) return b->GetTexture(n);
  if (Material* m = GetSharedMaterial(slot)) return m->GetTexture(n);
  return nullptr;
}

}  // namespace engine
