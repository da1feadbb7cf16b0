#pragma once
// SkinnedMeshRenderer: draws a mesh deformed by its blend shapes (weights 0..100 per shape index)
// and by a skeleton (bone transforms, linear blend skinning with the mesh's bind poses). Garments,
// the body, heads and hair; the adjust gameplay drives the weights, animation clips drive both.
//
// BakeMesh writes the deformed mesh in this renderer's local space: blend shapes first, then
// skinning. Take a baked vertex to the world with transform()->TransformPoint. GetDeformedVertices
// gives the same numbers for a few vertices at the cost of those vertices alone (the pins, the
// hands and the objectives read single vertices every frame).
#include <memory>
#include <span>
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

  // A weight to use in place of the renderer's own for one query.
  struct ShapeWeight {
    int shape;
    float weight;
  };
  // The deformed position (and normal) in local space of each vertex in `indices`: bit for bit
  // what BakeMesh writes for it, working through only those vertices (their shapes' runs and
  // skinning). `weights` stand in for the renderer's weights during the query (a later entry for
  // the same shape wins; shapes outside the mesh are ignored); the renderer keeps its own.
  // `normals` may be empty; a mesh without normals gives zero normals. False, with nothing
  // written, when there is no mesh or an index is outside it.
  bool GetDeformedVertices(std::span<const int> indices, std::span<Vector3> positions, std::span<Vector3> normals = {},
                           std::span<const ShapeWeight> weights = {}) const;
  // One vertex's deformed position in local space; false as above.
  bool GetDeformedVertex(int index, Vector3* position, std::span<const ShapeWeight> weights = {}) const;

  // The shared mesh's rest-pose bounds (local space); bounds() carries them to the world.
  Bounds localBounds() const;
  Bounds bounds() const override;
  Mesh* sourceMesh() const override { return mesh_.get(); }
  // The mesh baked for drawing; baked again only when the mesh, a weight or a bone matrix (a
  // bone or this renderer moved) differs from the last bake.
  Mesh* GetDrawMesh() override;

 private:
  void SyncWeights();
  // Fills skinColumns_ for every bone; false when the mesh is not skinned here (no bones bound).
  bool PrepareSkin(const Mesh& src);
  bool Skins(const Mesh& src) const;
  // One bone's matrix from its bind pose to this renderer's local space, as four columns of four.
  void BoneColumns(const Mesh& src, size_t bone, const Matrix4x4& toLocal, float* columns) const;
  void Bake(Mesh* out, const Mesh& src, bool skin);
  static void FinishBake(Mesh* out, const Mesh* src);

  Ref<Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
  std::vector<float> weights_;  // "blendShapeWeights" in scene files

  // Scratch reused between bakes.
  std::vector<float> skinColumns_;  // per bone: its matrix to local space, four columns of four
  struct ActiveShape {
    int shape;
    size_t span;  // the next run of vertices to add
  };
  std::vector<ActiveShape> activeShapes_;
  std::unique_ptr<Mesh> drawMesh_;
  // What the draw mesh was last baked from.
  struct DrawnFrom {
    int mesh = 0;
    unsigned meshVersion = 0;
    unsigned drawVersion = 0;  // the draw mesh's own version after that bake
    std::vector<float> weights;
    std::vector<float> skin;  // skinColumns_, empty when not skinned
  };
  DrawnFrom drawnFrom_;
};

}  // namespace engine
