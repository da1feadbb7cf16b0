#pragma once
// PaintConnector: turns a painter's successive rays into a continuous stroke. Each owner (a finger's
// link, a tool) has a join: the last ray it painted with and what that ray hit. A new ray that hits
// the same paintable is joined to the previous one by extra rays in between, one per
// `spacing` × brush radius of uv distance, each cast and stamped (casting the in-between rays, not
// interpolating uv, keeps a stroke right across uv seams). Up to `maxStampsPerJoin` stamps per
// join; a longer jump (a seam between distant islands) is cut short.
//
// The hit cache keeps the last ray's hit: a painter whose point did not move (same ray, the
// collider not moved) reuses it instead of casting again.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/painting/PaintBrush.h"

namespace engine {

class PaintableMesh;

class PaintConnector {
 public:
  // Fraction of the brush radius between joined stamps (0.25: stamps overlap enough that no gap
  // shows, even with soft brushes).
  float spacing = 0.25f;
  int maxStampsPerJoin = 256;
  float maxDistance = Physics::kInfinity;
  int layerMask = Physics::kDefaultRaycastLayers;

  // Casts `ray` and stamps where it hits a paintable that takes paint, joined to the owner's
  // previous ray (a null owner never joins). Returns the stamps laid on a paintable.
  int Paint(const Ray& ray, const PaintBrush& brush, const void* owner, float pressure = 1.0f);
  // What the ray hits (through the hit cache); null paintable when it hits none or something else.
  bool Cast(const Ray& ray, RaycastHit* hit, PaintableMesh** paintable);

  // Per-frame upkeep: joins onto a paintable that is gone or switched off end. A join otherwise
  // lasts until its owner breaks it (a lifted finger, a tool put down).
  void Update();
  void BreakJoins(const void* owner);
  void ClearHitCache() { cacheValid_ = false; }
  void ResetConnections();

  int casts() const { return casts_; }  // real ray casts so far (not served by the cache)

 private:
  struct Join {
    const void* owner = nullptr;
    Ray ray;
    Vector2 uv;
    Ref<PaintableMesh> paintable;
    bool hit = false;
  };
  Join* FindJoin(const void* owner);

  std::vector<Join> joins_;
  bool cacheValid_ = false;
  Ray cacheRay_;
  RaycastHit cacheHit_;
  bool cacheFound_ = false;
  Vector3 cachePosition_;
  Quaternion cacheRotation_;
  int casts_ = 0;
};

}  // namespace engine
