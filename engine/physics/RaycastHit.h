#pragma once
// What a ray cast found: where, which collider, and for mesh colliders which triangle and where on
// it (the painting service turns the texture coordinate into a brush position).
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point;   // world space
  Vector3 normal;  // world space, unit; faces the ray's origin
  float distance = 0;  // from the ray's origin along its (unit) direction
  Ref<Collider> collider;
  // Mesh colliders: the triangle's number in Mesh::triangles() (three indices per triangle), the
  // weights of its three corners at the hit point (they sum to 1) and the mesh uv interpolated with
  // them. Other colliders: -1 and zero vectors.
  int triangleIndex = -1;
  Vector3 barycentricCoordinate;
  Vector2 textureCoord;

  // The collider's transform (null once the collider is gone).
  Transform* transform() const;
};

}  // namespace engine
