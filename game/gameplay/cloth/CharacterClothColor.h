#pragma once
// CharacterClothColor: a garment the player recolours in the accessory step. On creation its
// renderer gets its own copies of its materials, so colours never reach the shared ones; colours
// are then written through per-slot override blocks (one for the main slot, one for the optional
// additional slot at a scaled tone). Character applies the colour the swatches pick (SetColor) and
// drives the highlight (Activate, ShowOutline, HideOutline, SetOutline); the item selection toggles
// the outline too.
//
// Every frame the main material's render queue is 2000 + the mesh's sibling index, so overlapping
// garments draw in hierarchy order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"  // MaterialPropertyBlock (held by value)

namespace engine {
class Outline;
class SkinnedMeshRenderer;
}  // namespace engine
class CharacterClothSmooth;
class PaletteColorScriptable;

class CharacterClothColor : public engine::Component {
  ATELIER_OBJECT(CharacterClothColor, engine::Component)
 public:
  CharacterClothColor();
  ~CharacterClothColor() override;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Null changes nothing. The crumpled overlay keeps the start colour.
  void SetColor(const PaletteColorScriptable* color);
  // Global outline rendering on, then ShowOutline.
  void Activate();
  // Enables the renderer's outline, adding one on first use.
  void ShowOutline();
  // Disables the outline and switches the global outline rendering off.
  void HideOutline();
  void SetOutline(bool enable);
  void Hide();
  // Puts a ready block on the main slot (and the additional meshes' main slot) / on the additional slot.
  void SetupBlock(const engine::MaterialPropertyBlock& block);
  void SetupAdditionalBlock(const engine::MaterialPropertyBlock& block);

  // The start colour's main tone (clear without one).
  engine::Color startColor() const;
  engine::SkinnedMeshRenderer* mainRenderer() const { return _renderer.get(); }
  int materialIndex() const { return _materialIndex; }
  int additionalMaterialIndex() const { return _additionalMaterialIndex; }
  const engine::MaterialPropertyBlock& block() const { return _block; }
  const engine::MaterialPropertyBlock& additionalBlock() const { return _additionalBlock; }

  // Writes a colour at `factor` into a block (the rule ItemCloth shares): nothing for null; "_Color"
  // always; "_HColor", "_SColor", "_SpecColor" only for a tone with alpha above 0 that `material`
  // (the renderer's first shared material) has.
  static void UpdateBlock(engine::MaterialPropertyBlock& block, const PaletteColorScriptable* color, float factor,
                          const engine::Material* material);
  // Puts a fresh copy of each of the renderer's materials in its place, named "<source><suffix>"
  // and kept with `owner`'s scene, so later colours never reach materials other garments share.
  static void UseOwnMaterialCopies(engine::SkinnedMeshRenderer& renderer, const std::string& suffix,
                                   const engine::Component& owner);

  // ---- designer fields
  engine::Ref<engine::SkinnedMeshRenderer> _renderer;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _additionalRenderers;  // repeat the colour
  int _materialIndex = 0;
  int _additionalMaterialIndex = 0;  // used when > 0
  float _additionalColorFactor = 1.0f;
  engine::Ref<PaletteColorScriptable> _startColor;
  engine::Ref<CharacterClothSmooth> _clothSmooth;
  engine::Ref<engine::Outline> _outline;  // null: the renderer's own, added on first highlight

 private:
  engine::Outline* FindOutline();

  engine::MaterialPropertyBlock _block;
  engine::MaterialPropertyBlock _additionalBlock;
};
