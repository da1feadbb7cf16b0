#pragma once
// ItemCloth: a garment that only takes a designer-chosen start colour. On creation its mesh gets
// copies of its materials named "<source> uncolored"; the colour goes into per-slot override blocks
// like CharacterClothColor's. The item selection may recolour it (SetColor), which forgets the start
// colour.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"  // MaterialPropertyBlock (held by value)

namespace engine {
class SkinnedMeshRenderer;
}
class PaletteColorScriptable;

class ItemCloth : public engine::Component {
  ATELIER_OBJECT(ItemCloth, engine::Component)
 public:
  ItemCloth();
  ~ItemCloth() override;

  void Awake() override;
  void Start() override;

  // Null changes nothing; otherwise the start colour is cleared.
  void SetColor(const PaletteColorScriptable* color);
  // The skinned mesh on this object, looked up on first use.
  engine::SkinnedMeshRenderer* relatedMesh();

  const engine::MaterialPropertyBlock& block() const { return _block; }
  const engine::MaterialPropertyBlock& additionalBlock() const { return _additionalBlock; }

  // ---- designer fields
  int _materialIndex = 0;
  int _additionalMaterialIndex = 0;  // used when it differs from _materialIndex
  float _additionalColorFactor = 1.0f;
  engine::Ref<PaletteColorScriptable> _startColor;

 private:
  engine::MaterialPropertyBlock _block;
  engine::MaterialPropertyBlock _additionalBlock;
  engine::Ref<engine::SkinnedMeshRenderer> _renderer;
};
