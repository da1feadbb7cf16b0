#pragma once
// MeshFilter: the mesh of a static object, drawn by the MeshRenderer beside it and read by mesh
// colliders.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Mesh;

class MeshFilter : public Component {
  ATELIER_OBJECT(MeshFilter, Component)
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void SetSharedMesh(Mesh* mesh) { mesh_.Reset(mesh); }
  // This filter's own copy of the mesh, made on first use (a run-time asset), so changes do not
  // reach other users of the shared mesh. Null without a mesh.
  Mesh* mesh();

 private:
  Ref<Mesh> mesh_;
  bool ownCopy_ = false;
};

}  // namespace engine
