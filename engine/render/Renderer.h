#pragma once
// Renderer: what makes an object visible. Holds the material slots (slot i draws sub-mesh i), the
// per-renderer and per-slot override blocks, and the sorting order; cameras draw every enabled
// renderer of an active object whose layer is in their culling mask. MeshRenderer and
// SkinnedMeshRenderer derive from it.
//
// Override blocks: a block set for a slot replaces the renderer-wide block for that slot; a value
// missing from the block comes from the slot's material (Resolve*).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

class Renderer : public Component {
  ATELIER_OBJECT(Renderer, Component)
 public:
  Renderer();
  ~Renderer() override;

  // ---- materials
  const std::vector<Ref<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials);
  void SetSharedMaterials(const std::vector<Material*>& materials);
  int materialCount() const { return static_cast<int>(materials_.size()); }
  // Slot 0 (null without slots); setting it creates slot 0 when there is none.
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);
  // Null for a slot out of range (or an empty slot).
  Material* GetSharedMaterial(int slot) const;
  // Ignored with an error for slot < 0; grows the slot list (empty slots) to include it.
  void SetSharedMaterial(int slot, Material* material);

  // ---- override blocks
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
  // Copies the block in use into `out` (an empty block when there is none).
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  void GetPropertyBlock(MaterialPropertyBlock& out, int slot) const;
  bool HasPropertyBlock() const;
  // Drops every block (renderer-wide and per slot).
  void ClearPropertyBlocks();
  // The block that applies to a slot (per-slot, else renderer-wide, else null).
  const MaterialPropertyBlock* EffectiveBlock(int slot) const;

  // The value a slot is drawn with: from its override block, else its material, else neutral.
  Color ResolveColor(int slot, const std::string& propertyName) const;
  float ResolveFloat(int slot, const std::string& propertyName) const;
  Vector4 ResolveVector(int slot, const std::string& propertyName) const;
  Texture* ResolveTexture(int slot, const std::string& propertyName) const;

  // ---- drawing
  // Within a render queue, lower orders draw first.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // An enabled renderer of an object active in the hierarchy.
  bool isVisible() const { return isActiveAndEnabled(); }
  // World-space box around what is drawn.
  virtual Bounds bounds() const = 0;
  // The mesh as stored (its sub-meshes decide what the slots draw); null when there is none.
  virtual Mesh* sourceMesh() const { return nullptr; }
  // The geometry to draw this frame in the renderer's local space (a skinned renderer bakes it);
  // null when there is nothing to draw.
  virtual Mesh* GetDrawMesh() { return sourceMesh(); }
  Matrix4x4 localToWorldMatrix() const;

  // Register with the cameras; a subclass that overrides them calls these too.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::vector<Ref<Material>> materials_;
  int sortingOrder_ = 0;

 private:
  struct SlotBlock {
    int slot;
    MaterialPropertyBlock block;
  };
  MaterialPropertyBlock rendererBlock_;
  bool hasRendererBlock_ = false;
  std::vector<SlotBlock> slotBlocks_;
};

}  // namespace engine
