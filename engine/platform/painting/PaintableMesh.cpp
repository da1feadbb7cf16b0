/*
 * Passes a hit's texture coordinate on to the masks of its object, and works out which mask texels
 * the mesh really uses. Paint rejects hits without a triangle and leaves the rest to PaintAt,
 * which checks the switches and stamps. BuildCoverage is separate from painting: it draws the
 * collider mesh's uv triangles into a flag per texel and gives the result to each mask for its
 * counts.
 */
#include "engine/platform/painting/PaintableMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/painting/PaintableTexture.h"
#include "engine/render/Mesh.h"

namespace engine {

ATELIER_REFLECT(PaintableMesh) {
  b.Field("activated", &PaintableMesh::activated_);
  b.Method("Activate", &PaintableMesh::Activate).Method("Deactivate", &PaintableMesh::Deactivate);
}

PaintableMesh::PaintableMesh() = default;
PaintableMesh::~PaintableMesh() = default;

MeshCollider* PaintableMesh::meshCollider() const { return GetComponent<MeshCollider>(); }

std::vector<PaintableTexture*> PaintableMesh::textures() const {
  return gameObject() ? gameObject()->GetComponents<PaintableTexture>() : std::vector<PaintableTexture*>{};
}

bool PaintableMesh::Paint(const RaycastHit& hit, const PaintBrush& brush, float pressure) {
  if (hit.triangleIndex < 0) return false;  // not a mesh hit: no texture coordinate
  return PaintAt(hit.textureCoord, brush, pressure);
}

bool PaintableMesh::PaintAt(Vector2 uv, const PaintBrush& brush, float pressure) {
  if (!takesPaint() || !gameObject()) return false;
  bool changed = false;
  for (auto& c : gameObject()->components())
    if (auto* t = dynamic_cast<PaintableTexture*>(c.get()))
      if (t->enabled()) changed |= t->Stamp(uv, brush, pressure);
  return changed;
}

// Call again after a texture's SetResolution, which drops its coverage. Without a collider mesh
// the existing coverage stays.
void PaintableMesh::BuildCoverage() {
  MeshCollider* collider = meshCollider();
  Mesh* mesh = collider ? collider->sharedMesh() : nullptr;
  if (!mesh) return;
  const std::vector<Vector2>& uv = mesh->uv();
  const std::vector<int> tris = mesh->triangles();
  for (PaintableTexture* t : textures()) {
    const int size = t->resolution();
    std::vector<std::uint8_t> cover(static_cast<size_t>(size) * size, 0);
    const float s = static_cast<float>(size);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      int ia = tris[i], ib = tris[i + 1], ic = tris[i + 2];
      // Triangles with an index outside the uv list are skipped. If that leaves no texel covered,
      // the mask counts none and a counter on it stays at 100.
      if (ia < 0 || ib < 0 || ic < 0 || std::max({ia, ib, ic}) >= static_cast<int>(uv.size())) continue;
      Vector2 a = uv[ia] * s, b = uv[ib] * s, c = uv[ic] * s;
      // Twice the signed area in texels; its sign tells the winding, and triangles with almost
      // none are dropped.
      float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(area) < 1e-12f) continue;
      // Texels whose centre lies inside the triangle, or whose square the triangle touches at its
      // corners (thin slivers would otherwise cover nothing).
      int xa = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
      // Uvs outside 0..1 do not wrap: the box is cut at the mask's edges.
      int xb = std::min(size - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}))));
      int ya = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
      int yb = std::min(size - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}))));
      // Mirrored uv islands wind the other way; the sign flips their edge tests so that inside is
      // positive for both.
      const float sign = area > 0 ? 1.0f : -1.0f;
      for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
          Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          // Each value tells the side of one edge. For corners (0,0), (4,0), (0,4) and centre
          // (1.5,0.5) they are 2, 8 and 6, so the texel is inside. Zero counts as inside, so
          // centres on a shared edge are not lost.
          float w0 = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) * sign;
          float w1 = ((c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x)) * sign;
          float w2 = ((a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x)) * sign;
          if (w0 >= 0 && w1 >= 0 && w2 >= 0) cover[static_cast<size_t>(y) * size + x] = 1;
        }
      for (Vector2 corner : {a, b, c}) {
        // A uv of 1 lands on index size, one past the end; the clamp brings it back to the last
        // texel.
        int x = std::clamp(static_cast<int>(corner.x), 0, size - 1), y = std::clamp(static_cast<int>(corner.y), 0, size - 1);
        cover[static_cast<size_t>(y) * size + x] = 1;
      }
    }
    t->SetCoverage(std::move(cover));
  }
}

}  // namespace engine
