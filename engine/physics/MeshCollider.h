#pragma once
// MeshCollider: the triangles of a mesh as a collider, in the object's local space (the space of
// the renderer that shows the mesh). The painting service casts rays at it and reads the hit's
// triangle, barycentric coordinate and uv.
//
// A triangle hierarchy is built once per mesh: when a mesh is assigned (again: assigning the same
// mesh after re-baking it rebuilds it at once), and at the next query when the mesh was edited in
// place since (its version changed) or a scene file set the mesh. Hits use the geometry of the last
// build.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

namespace physics_internal {
class TriangleBvh;
}

class MeshCollider : public Collider {
  ATELIER_OBJECT(MeshCollider, Collider)
 public:
  MeshCollider();
  ~MeshCollider() override;

  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  // Null clears the collider. A mesh whose triangles are missing or broken collides with what is left.
  void SetSharedMesh(Mesh* mesh);

  // Without a mesh of its own, takes the one of the MeshFilter beside it.
  void Awake() override;

  // Triangles the collider holds (0 without a mesh); builds the hierarchy if it is due.
  int triangleCount() const;

 protected:
  bool CastRay(const Ray& ray, float maxDistance, RaycastHit* hit) const override;
  Bounds ComputeBounds() const override;

 private:
  void Rebuild() const;
  // The hierarchy for the current mesh, built first if due; null without a mesh.
  const physics_internal::TriangleBvh* Current() const;

  Ref<Mesh> sharedMesh_;

  // What the last build read: the mesh (by id and version) and copies of its indices and uv.
  mutable std::unique_ptr<physics_internal::TriangleBvh> bvh_;
  mutable int builtId_ = 0;
  mutable unsigned builtVersion_ = 0;
  mutable bool built_ = false;
  mutable std::vector<int> indices_;
  mutable std::vector<Vector2> uv_;
};

}  // namespace engine
