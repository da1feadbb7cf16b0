#pragma once
// SphereCollider: a sphere around a local-space centre. It stays round under a non-uniform scale:
// the radius is scaled by the largest of the world scale's components.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  ATELIER_OBJECT(SphereCollider, Collider)
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) { center_ = c; }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }

 protected:
  bool CastRay(const Ray& ray, float maxDistance, RaycastHit* hit) const override;
  Bounds ComputeBounds() const override;

 private:
  void WorldSphere(Vector3* center, float* radius) const;

  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
