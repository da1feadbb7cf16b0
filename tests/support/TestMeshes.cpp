/*
 * Builds a four-vertex quad whose position and uv lists pair by index, both triangles sharing
 * corners 0 and 2.
 */
#include "tests/support/TestMeshes.h"

namespace atelier::test {

std::unique_ptr<engine::Mesh> UvQuad() {
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

}  // namespace atelier::test
