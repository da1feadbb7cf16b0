#pragma once
// PaintableMesh: marks an object whose MeshCollider takes paint. A painter's ray that hits the
// collider lands here; the hit's texture coordinate is stamped into every enabled PaintableTexture
// of the same object.
//
// Two switches, as the game uses them: activation (Activate / Deactivate: is this paintable in
// play) and the component's own enabled flag. Paint goes in only while both are on and the object
// is active; a paintable that is off still stops rays (it is the surface the ray met).
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/painting/PaintBrush.h"

namespace engine {

class MeshCollider;
class PaintableTexture;

class PaintableMesh : public Component {
  ATELIER_OBJECT(PaintableMesh, Component)
 public:
  PaintableMesh();
  ~PaintableMesh() override;

  bool activated() const { return activated_; }
  void Activate() { activated_ = true; }
  void Deactivate() { activated_ = false; }
  // Activated, enabled and on an active object.
  bool takesPaint() const { return activated_ && isActiveAndEnabled(); }

  // The collider rays must hit (the one beside it).
  MeshCollider* meshCollider() const;
  std::vector<PaintableTexture*> textures() const;

  // Stamps the hit's texture coordinate into every enabled texture; false when nothing changed.
  bool Paint(const RaycastHit& hit, const PaintBrush& brush, float pressure = 1.0f);
  bool PaintAt(Vector2 uv, const PaintBrush& brush, float pressure = 1.0f);

  // Limits the counted texels of every texture to those the collider mesh's uv triangles cover,
  // so a counter can reach 0 on a garment whose uv layout leaves gaps.
  void BuildCoverage();

 private:
  bool activated_ = true;
};

}  // namespace engine
