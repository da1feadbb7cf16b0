#pragma once
// A cloth-like test surface shared by the benchmarks.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace bench {

// A wavy sheet of cells × cells quads (two triangles each) over [-0.5, 0.5]², draped like cloth.
inline std::unique_ptr<engine::Mesh> Sheet(int cells) {
  auto mesh = std::make_unique<engine::Mesh>();
  std::vector<engine::Vector3> verts;
  std::vector<engine::Vector2> uv;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      float x = u - 0.5f, y = v - 0.5f;
      verts.push_back({x, y, 0.05f * std::sin(12 * x) * std::cos(9 * y) + 0.1f * x * x});
      uv.push_back({u, v});
    }
  std::vector<int> tris;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      int a = j * (cells + 1) + i, b = a + cells + 1;
      tris.insert(tris.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  mesh->SetVertices(std::move(verts));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(tris));
  return mesh;
}

}  // namespace bench
