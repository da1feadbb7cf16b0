/*
 * Ties a collider's place in the physics registry to its enable, disable and destroy callbacks,
 * and wraps each shape's own ray test in shared checks. Raycast rejects unusable input, passes a
 * unit-length ray to the virtual CastRay, and then records which collider was hit.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/internal/PhysicsModule.h"

namespace engine {

ATELIER_REFLECT(Collider) { b.Field("isTrigger", &Collider::isTrigger_); }

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

Collider::Collider() = default;

Collider::~Collider() {
  // Several teardown paths can reach the same collider, so each one tests registry_ first.
  if (registry_) registry_->Unregister(this);
}

void Collider::OnEnable() {
  if (physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics()) m->Register(this);
}

void Collider::OnDisable() {
  if (registry_) registry_->Unregister(this);
}

void Collider::OnDestroy() {
  if (registry_) registry_->Unregister(this);
}

Bounds Collider::bounds() const {
  if (!isActiveAndEnabled()) return Bounds();
  return ComputeBounds();
}

bool Collider::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) const {
  if (!isActiveAndEnabled()) return false;
  if (!(maxDistance >= 0)) return false;  // negative or NaN
  Vector3 dir = ray.direction.normalized();
  // normalized() gives zero for a direction that is too short.
  if (dir.sqrMagnitude() == 0) return false;
  if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z)) return false;
  Ray unit;
  unit.origin = ray.origin;
  unit.direction = dir;
  RaycastHit local;
  RaycastHit* out = hit ? hit : &local;
  *out = RaycastHit();
  if (!CastRay(unit, maxDistance, out)) {
    // Wipes anything CastRay wrote before it reported a miss.
    if (hit) *hit = RaycastHit();
    return false;
  }
  out->collider.Reset(const_cast<Collider*>(this));
  return true;
}

}  // namespace engine
