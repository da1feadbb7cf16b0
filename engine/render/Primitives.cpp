/*
 * Builds a sphere as a grid of rings + 1 rows by segments + 1 columns of vertices, then joins
 * neighbouring rows with triangles.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <utility>
#include <vector>

namespace engine::Primitives {

namespace {
// Appends a triangle, turned so that its front (clockwise) face looks along `outward`.
void AddTriangle(std::vector<int>& tris, const std::vector<Vector3>& v, int a, int b, int c, Vector3 outward) {
  Vector3 n = Vector3::Cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                             v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
  if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
  tris.insert(tris.end(), {a, b, c});
}
}  // namespace

std::unique_ptr<Mesh> Sphere(float radius, int rings, int segments) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName("Sphere");
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  for (int r = 0; r <= rings; ++r) {
    float phi = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's positions after a full turn, so that u can end at 1
    // instead of wrapping back to 0 inside the last segment.
    for (int s = 0; s <= segments; ++s) {
      float theta = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 d{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      v.push_back(d * radius);
      n.push_back(d);
      uv.push_back({static_cast<float>(s) / static_cast<float>(segments), 1 - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // a and b are the same column in this row and the next: with 4 segments a row holds 5
      // vertices, so r = 1, s = 2 gives a = 7 and b = 12.
      int a = r * (segments + 1) + s, b = a + segments + 1;
      Vector3 out = (v[static_cast<size_t>(a)] + v[static_cast<size_t>(b + 1)]) * 0.5f;
      // In row 0 both a and a + 1 lie on the pole, so this triangle would have no area; the last
      // band drops the other one for the same reason.
      if (r > 0) AddTriangle(tris, v, a, b, a + 1, out);
      if (r < rings - 1) AddTriangle(tris, v, a + 1, b, b + 1, out);
    }
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetUV(uv);
  mesh->SetTriangles(tris, 0);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine::Primitives
