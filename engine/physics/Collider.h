#pragma once
// Collider: a shape on an object that ray casts can hit (engine/physics/Physics.h). A collider
// takes part while it is enabled and its object is active in the hierarchy; it follows its
// transform's position, rotation and scale at the moment of each query (nothing to synchronise).
// BoxCollider, SphereCollider and MeshCollider derive from it.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace physics_internal {
class PhysicsModule;
}

class Collider : public Component {
  ATELIER_OBJECT(Collider, Component)
 public:
  Collider();
  ~Collider() override;

  // Triggers are hit by ray casts unless the query or Physics::SetQueriesHitTriggers says otherwise.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value) { isTrigger_ = value; }

  // World-space box around the shape; an empty box at the origin while the collider is disabled or
  // its object inactive.
  Bounds bounds() const;

  // Casts a ray against this collider alone, whatever its layer or trigger flag; false while it is
  // disabled or its object inactive, for a ray starting inside a box or sphere, and past
  // maxDistance. `hit` may be null.
  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape's own test: `ray` is in world space with a unit direction, maxDistance ≥ 0. Fills
  // point, normal, distance and (for meshes) the triangle data of `hit`, which is never null.
  virtual bool CastRay(const Ray& ray, float maxDistance, RaycastHit* hit) const = 0;
  virtual Bounds ComputeBounds() const = 0;

 private:
  friend class physics_internal::PhysicsModule;
  bool isTrigger_ = false;
  physics_internal::PhysicsModule* registry_ = nullptr;  // set while taking part in queries
};

}  // namespace engine
