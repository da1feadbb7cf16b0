/*
 * Runs ray queries over the colliders registered with the current engine. Both kinds of query
 * filter by state, layer and trigger flag before the costlier shape test in Collider::Raycast.
 * Raycast keeps one best hit while RaycastAll collects and sorts them, and without an engine both
 * find nothing.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsModule.h"

namespace engine::Physics {

namespace {

// An explicit choice in the query overrides the engine's setting.
bool HitsTriggers(const physics_internal::PhysicsModule& m, QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal) return m.queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}

bool Takes(const Collider* c, int layerMask, bool triggers) {
  return c->isActiveAndEnabled() && LayerMask::Contains(layerMask, c->gameObject()->layer()) &&
         (triggers || !c->isTrigger());
}

}  // namespace

bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  // Cleared up front, so a miss leaves no data from an earlier query.
  if (hit) *hit = RaycastHit();
  physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics();
  if (!m) return false;
  bool withTriggers = HitsTriggers(*m, triggers);
  bool found = false;
  RaycastHit best, current;
  for (const Collider* c : m->colliders()) {
    if (!Takes(c, layerMask, withTriggers)) continue;
    // Closer hits only: the limit shrinks to the best so far (ties keep the earlier collider).
    float limit = found ? best.distance : maxDistance;
    if (!c->Raycast(ray, &current, limit)) continue;
    // The limit is inclusive, so a collider at exactly the best distance still reports a hit. With
    // best at 5, another hit at 5 is dropped here and the earlier collider stays.
    if (found && !(current.distance < best.distance)) continue;
    // current can be reused after the move because Collider::Raycast resets it before filling in
    // another hit.
    best = std::move(current);
    found = true;
  }
  if (found && hit) *hit = std::move(best);
  return found;
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(ray, nullptr, maxDistance, layerMask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics();
  if (!m) return hits;
  bool withTriggers = HitsTriggers(*m, triggers);
  RaycastHit current;
  for (const Collider* c : m->colliders()) {
    if (!Takes(c, layerMask, withTriggers)) continue;
    if (c->Raycast(ray, &current, maxDistance)) hits.push_back(std::move(current));
  }
  // A stable sort keeps registry order for equal distances, which matches how Raycast settles
  // ties.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool queriesHitTriggers() {
  physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics();
  // Without an engine this reports the default, true.
  return m ? m->queriesHitTriggers : true;
}

void SetQueriesHitTriggers(bool value) {
  // Has no effect without an engine; the value is not remembered for one created later.
  if (physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics()) m->queriesHitTriggers = value;
}

}  // namespace engine::Physics
