/*
 * Finds what a ray hits and lays stamps there, filling the way from the same owner's previous ray.
 * Paint sends the new ray and the in-between ones through Cast, stamps the hits, then records the
 * ray and its result in the owner's join for the next call. All owners share one single-entry hit
 * cache, so it helps only when the same ray comes twice in a row.
 */
#include "engine/platform/painting/PaintConnector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/painting/PaintableMesh.h"

namespace engine {

namespace {

// Exact comparison on purpose of the cache: any movement, however small, means a new cast.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

PaintConnector::Join* PaintConnector::FindJoin(const void* owner) {
  for (Join& j : joins_)
    if (j.owner == owner) return &j;
  return nullptr;
}

bool PaintConnector::Cast(const Ray& ray, RaycastHit* hit, PaintableMesh** paintable) {
  *paintable = nullptr;
  // The ray alone is the key. After a change to layerMask or maxDistance, an unmoved ray keeps its
  // old result until ClearHitCache is called.
  bool reuse = cacheValid_ && Same(ray.origin, cacheRay_.origin) && Same(ray.direction, cacheRay_.direction);
  if (reuse && cacheFound_) {
    // A moved or vanished collider makes the cached hit stale.
    Transform* t = cacheHit_.transform();
    reuse = t && Same(t->position(), cachePosition_) && Same(t->rotation(), cacheRotation_);
  }
  if (!reuse) {
    ++casts_;
    cacheRay_ = ray;
    cacheFound_ = Physics::Raycast(ray, &cacheHit_, maxDistance, layerMask);
    cacheValid_ = true;
    if (cacheFound_)
      if (Transform* t = cacheHit_.transform()) {
        cachePosition_ = t->position();
        cacheRotation_ = t->rotation();
      }
  }
  if (!cacheFound_) return false;
  *hit = cacheHit_;
  // Looked up again even for a cached hit, so switching a paintable on or off takes effect without
  // a new cast.
  if (Collider* c = cacheHit_.collider.get())
    if (auto* p = c->GetComponent<PaintableMesh>(); p && p->takesPaint()) *paintable = p;
  return true;
}

int PaintConnector::Paint(const Ray& ray, const PaintBrush& brush, const void* owner, float pressure) {
  RaycastHit hit;
  PaintableMesh* target = nullptr;
  bool found = Cast(ray, &hit, &target) && target && hit.triangleIndex >= 0;

  Join* join = owner ? FindJoin(owner) : nullptr;
  if (owner && !join) {
    // push_back may move the other joins, so the pointer is taken afterwards; nothing below adds a
    // join while it is in use.
    joins_.push_back(Join{});
    join = &joins_.back();
    join->owner = owner;
  }
  int stamps = 0;
  if (found && join && join->hit && join->paintable.get() == target) {
    // Rays between the previous one and this one, evenly spread in uv distance.
    const float step = std::max(spacing * brush.radius, 1e-4f);
    const float uvDistance = (hit.textureCoord - join->uv).magnitude();
    // With radius 0.1 and spacing 0.25 the step is 0.025, so a move of 0.11 gives n = 5: four
    // stamps in between and the end stamp. When the cap applies, the stamps are spread wider over
    // the whole move.
    const int n = std::min(maxStampsPerJoin, static_cast<int>(std::ceil(uvDistance / step)));
    const Ray from = join->ray;
    // The cache keeps the stroke's end point, not the last in-between ray.
    const Ray endRay = cacheRay_;
    const RaycastHit endHit = cacheHit_;
    const bool endFound = cacheFound_;
    const Vector3 endPosition = cachePosition_;
    const Quaternion endRotation = cacheRotation_;
    for (int i = 1; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      Ray mid(from.origin + (ray.origin - from.origin) * t, from.direction + (ray.direction - from.direction) * t);
      RaycastHit midHit;
      PaintableMesh* midTarget = nullptr;
      // An in-between ray that misses or meets another object is skipped, so a stroke never marks
      // something lying between its two ends.
      if (Cast(mid, &midHit, &midTarget) && midTarget == target && midHit.triangleIndex >= 0) {
        midTarget->Paint(midHit, brush, pressure);
        ++stamps;
      }
    }
    cacheRay_ = endRay;
    cacheHit_ = endHit;
    cacheFound_ = endFound;
    cachePosition_ = endPosition;
    cacheRotation_ = endRotation;
    cacheValid_ = true;
  }
  if (found) {
    target->Paint(hit, brush, pressure);
    ++stamps;
  }
  // A miss is recorded too: the next hit then starts a new stroke instead of bridging the gap.
  if (join) {
    join->ray = ray;
    join->hit = found;
    join->uv = found ? hit.textureCoord : Vector2();
    join->paintable = found ? target : nullptr;
  }
  return stamps;
}

void PaintConnector::Update() {
  std::erase_if(joins_, [](const Join& j) { return j.hit && (!j.paintable || !j.paintable->takesPaint()); });
}

void PaintConnector::BreakJoins(const void* owner) {
  std::erase_if(joins_, [owner](const Join& j) { return j.owner == owner; });
}

void PaintConnector::ResetConnections() {
  joins_.clear();
  cacheValid_ = false;
}

}  // namespace engine
