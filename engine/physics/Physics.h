#pragma once
// Ray casts against the colliders of the current engine: every collider that is enabled on an
// object active in the hierarchy and whose object's layer is in the mask (engine/physics/LayerMask.h).
//
// - Distances run along the ray's direction taken as a unit vector; maxDistance is inclusive.
// - A ray that starts inside a box or a sphere does not hit it; mesh colliders are hit from either
//   side of a triangle (garments are thin shells), the normal facing the ray.
// - The default mask is every layer but "Ignore Raycast".
// - RaycastAll gives at most one hit per collider (its nearest), nearest first; equal distances
//   keep the order in which the colliders were enabled. Raycast gives the first of that list.
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace Physics {

inline constexpr int kIgnoreRaycastLayer = 1 << 2;
inline constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
inline constexpr int kAllLayers = ~0;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest hit; `hit` may be null.
bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider the ray meets, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Whether triggers are hit when a query says UseGlobal (default true); per engine.
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);

}  // namespace Physics
}  // namespace engine
