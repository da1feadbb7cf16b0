#pragma once
// SkinnedMeshRenderer: draws a mesh deformed by its blend shapes (weights 0..100 per shape index)
// and by a skeleton (bone transforms, linear blend skinning with the mesh's bind poses). Garments,
// the body, heads and hair; the adjust gameplay drives the weights, animation clips drive both.
//
// BakeMesh writes the deformed mesh in this renderer's local space: blend shapes first, then
// skinning. Take a baked vertex to the world with transform()->TransformPoint.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
  ATELIER_OBJECT(SkinnedMeshRenderer, Renderer)
 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;

  Mesh* sharedMesh() const { return mesh_.get(); }
  // Weights are kept by index; a mesh with fewer shapes drops the extra ones.
  void SetSharedMesh(Mesh* mesh);

  // One per bind pose of the mesh; a missing (null) bone leaves its vertices unskinned.
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void SetBones(std::vector<Ref<Transform>> bones);
  void SetBones(const std::vector<Transform*>& bones);
  // Binds bones by the mesh's joint names, searched under `root` (itself included). Returns how
  // many names were found; a missing name leaves its bone null.
  int BindBonesByName(Transform* root);
  Transform* rootBone() const { return rootBone_.get(); }
  void SetRootBone(Transform* bone) { rootBone_.Reset(bone); }

  // Weight of a shape index (0..100 in normal use; values outside are applied as they are).
  // Out of range: 0, and Set is ignored; both log an error.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);
  // Number of shapes of the shared mesh (0 without a mesh).
  int blendShapeCount() const;

  // Writes the deformed shared mesh into `out`: vertices and normals deformed, uv, triangles and
  // bounds copied. `out` keeps no shapes or skin. Reuses out's arrays: once it has the right size
  // a bake allocates nothing. Only shapes with a weight other than 0 cost time.
  void BakeMesh(Mesh* out);

  // The shared mesh's rest-pose bounds (local space); bounds() carries them to the world.
  Bounds localBounds() const;
  Bounds bounds() const override;
  Mesh* sourceMesh() const override { return mesh_.get(); }
  Mesh* GetDrawMesh() override;

  // Bumped when a weight, the mesh or the bones change (the draw mesh is rebaked then, or when a
  // bone has moved).
  unsigned deformVersion() const { return deformVersion_; }

 private:
  void SyncWeights();
  void SkinBlock(const Mesh* src, size_t b0, size_t b1, float* vertices, float* normals) const;
  static void FinishBake(Mesh* out, const Mesh* src);

  Ref<Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
  std::vector<float> weights_;  // "blendShapeWeights" in scene files

  unsigned deformVersion_ = 0;
  // Scratch reused between bakes.
  std::vector<float> skinColumns_;  // per bone: its matrix to local space, four columns of four
  struct ActiveShape {
    int shape;
    size_t span;  // the next run of vertices to add
  };
  std::vector<ActiveShape> activeShapes_;
  std::unique_ptr<Mesh> drawMesh_;
};

}  // namespace engine
