/*
 * Takes its geometry from the MeshFilter on the same object, looked up anew on each call, so a
 * replaced filter or mesh shows in both the bounds and the source mesh without any notification.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ATELIER_REFLECT(MeshRenderer) {}

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
  MeshFilter* f = filter();
  Mesh* mesh = f ? f->sharedMesh() : nullptr;
  if (!mesh) return Bounds(transform()->position(), Vector3::zero());
  return mesh->bounds().Transformed(localToWorldMatrix());
}

Mesh* MeshRenderer::sourceMesh() const {
  MeshFilter* f = filter();
  return f ? f->sharedMesh() : nullptr;
}

}  // namespace engine
