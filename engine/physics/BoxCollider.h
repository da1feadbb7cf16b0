#pragma once
// BoxCollider: a box given by its centre and size in the object's local space, so it turns and
// stretches with the transform (a non-uniform scale under a rotated parent shears it, as drawn).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  ATELIER_OBJECT(BoxCollider, Collider)
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) { center_ = c; }
  // Negative components count as positive.
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) { size_ = s; }

 protected:
  bool CastRay(const Ray& ray, float maxDistance, RaycastHit* hit) const override;
  Bounds ComputeBounds() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
