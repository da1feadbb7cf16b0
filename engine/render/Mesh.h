#pragma once
// Mesh: geometry as a data asset. Vertex arrays (positions, normals, uv), triangle index lists, one
// per sub-mesh (a sub-mesh is drawn with the material of the same slot), named blend shapes, and
// the skinning data (four bone weights per vertex, one bind pose per bone). glTF files load into
// meshes; skinned renderers bake them; mesh colliders read them; painting reads the uv.
//
// Space: positions are in the mesh's own space, which is the local space of the renderer that shows
// it. A blend shape has one frame at weight 100: at weight w a vertex moves by delta × w / 100.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine {

// Up to four bones per vertex; weights of unused entries are 0. Weights of a vertex sum to 1
// (Mesh::SetBoneWeights normalises them).
struct BoneWeight {
  int boneIndex[4] = {0, 0, 0, 0};
  float weight[4] = {0, 0, 0, 0};
};

struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;  // one per vertex
  std::vector<Vector3> deltaNormals;   // one per vertex, or empty
};

class Mesh : public Object {
  ATELIER_OBJECT(Mesh, Object)
 public:
  Mesh();
  ~Mesh() override;

  // A deep copy, named after this mesh; the caller owns it.
  std::unique_ptr<Mesh> Clone() const;
  // A deep copy named "<name>(Clone)", owned by the engine like any run-time asset
  // (engine/render/RuntimeAssets.h): it goes with the scene that is active now.
  static Mesh* Instantiate(const Mesh& original);

  // Empties everything (vertices, triangles, shapes, skinning).
  void Clear();

  // ---- vertices
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Sets the positions. Per-vertex arrays of another length (normals, uv, bone weights, shape
  // deltas) are cleared; triangles are kept, and an index past the end is reported by Validate.
  void SetVertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  // False (nothing changed) unless empty or one per vertex; the same for uv and bone weights.
  bool SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector2>& uv() const { return uv_; }
  bool SetUV(std::vector<Vector2> uv);

  // ---- triangles
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows with empty sub-meshes or drops the last ones.
  void SetSubMeshCount(int count);
  // The triangle indices of one sub-mesh (three per triangle); empty for a sub-mesh out of range.
  const std::vector<int>& GetTriangles(int subMesh) const;
  // Replaces one sub-mesh's indices (the sub-mesh count grows to include it). False (nothing
  // changed) when the count is not a multiple of 3, an index is outside the vertices, or subMesh < 0.
  bool SetTriangles(std::vector<int> triangles, int subMesh);
  // All sub-meshes' indices, one after the other (sub-mesh 0 first).
  std::vector<int> triangles() const;
  // Replaces every sub-mesh by one holding `triangles` (same checks as above).
  bool SetTriangles(std::vector<int> triangles);
  // Where a sub-mesh starts within triangles() and how many indices it has.
  int GetIndexStart(int subMesh) const;
  int GetIndexCount(int subMesh) const;
  int triangleIndexCount() const;

  // ---- blend shapes
  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // Index of the first shape with that name, or -1.
  int GetBlendShapeIndex(const std::string& shapeName) const;
  // Empty for an index out of range.
  const std::string& GetBlendShapeName(int index) const;
  // Null for an index out of range.
  const BlendShape* GetBlendShape(int index) const;
  // Appends a shape; false (with an error in the log) when the deltas are not one per vertex
  // (normal deltas may be empty).
  bool AddBlendShape(std::string shapeName, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals = {});
  void ClearBlendShapes();

  // ---- skinning
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  bool SetBoneWeights(std::vector<BoneWeight> weights);
  // One per bone: the inverse of the bone's world matrix at bind time, relative to the mesh space.
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void SetBindposes(std::vector<Matrix4x4> bindposes);
  // Joint names from the file, one per bind pose (for binding a skeleton by name).
  const std::vector<std::string>& boneNames() const { return boneNames_; }
  void SetBoneNames(std::vector<std::string> names) { boneNames_ = std::move(names); }
  bool isSkinned() const { return !boneWeights_.empty() && !bindposes_.empty(); }

  // ---- derived data
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Smooth normals: area-weighted face normals summed per vertex (vertices at the same position
  // but split for uv keep separate normals). Clockwise front faces, as the engine draws them.
  void RecalculateNormals();

  // Bumped on every change of the geometry (the GPU side re-uploads).
  unsigned version() const { return version_; }

  // An empty string when the mesh is consistent, else what is wrong (the first problem found).
  std::string Validate() const;

 private:
  friend class SkinnedMeshRenderer;  // bakes straight into an output mesh's arrays
  void Touch() { ++version_; }
  void CopyFrom(const Mesh& other);
  void BuildSparse(size_t shape);

  // A shape as the bake reads it: runs of vertices it moves, with their deltas packed as floats
  // (x, y, z per vertex), so the bake adds contiguous arrays.
  struct ShapeSpan {
    int start;   // first vertex
    int count;   // vertices
    int offset;  // into the packed deltas, in vertices
  };
  struct PackedShape {
    std::vector<ShapeSpan> spans;
    std::vector<float> positions;
    std::vector<float> normals;  // empty when the shape moves no normal
  };

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<std::vector<int>> subMeshes_;
  std::vector<BlendShape> blendShapes_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<std::string> boneNames_;
  std::vector<PackedShape> packed_;  // one per blend shape
  Bounds bounds_;
  unsigned version_ = 0;
  // As a bake's output: the source (instance id and version) and this mesh's version after it,
  // so an unchanged topology is not copied again.
  int bakedFrom_ = 0;
  unsigned bakedFromVersion_ = 0, bakedVersion_ = 0;
};

}  // namespace engine
