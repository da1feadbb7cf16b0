/*
 * Swaps the shared mesh for an instantiated copy on the first mesh() call, so sharedMesh() returns
 * that copy afterwards too.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

ATELIER_REFLECT(MeshFilter) { b.Field("mesh", &MeshFilter::mesh_); }

Mesh* MeshFilter::mesh() {
  Mesh* shared = mesh_.get();
  if (!shared) return nullptr;
  if (!ownCopy_) {
    mesh_.Reset(Mesh::Instantiate(*shared));
    ownCopy_ = true;
  }
  return mesh_.get();
}

}  // namespace engine
