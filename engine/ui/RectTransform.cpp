/*
 * Keeps a UI object's local position and its anchored rectangle in agreement. Sync is the centre:
 * it compares both with what it applied last, lets the changed side win and writes the other. Most
 * setters sync, change their field, then sync again and pass the effect down, because a child's
 * reference point comes from its parent's rect. Sizes are computed up the parent chain, and the
 * corner and hit helpers build on them.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CachedCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

namespace engine {

ATELIER_REFLECT(RectTransform) {
  b.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

namespace {
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

// ---------------------------------------------------------------- sync with the pose

Rect RectTransform::ParentRect() const {
  // Recurses upwards, since the parent's rect() asks for its own parent's. Under a plain Transform
  // the empty result leaves sizeDelta as the whole size.
  if (auto* p = CachedCast<const RectTransform>(parent())) return p->rect();
  return {};
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  // The pivot also picks the point between the anchors: with a parent spanning -100 to 100,
  // anchors 0 and 1 and pivot 0.25, the reference is at -50.
  Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Sync() const {
  // SetLocalPosition below can come back through Changed(), and syncing_ stops that from starting
  // a second sync on half-updated values.
  if (syncing_ || !gameObject()) return;
  syncing_ = true;
  Vector3 lp = localPosition();
  Vector2 local{lp.x, lp.y};
  Vector2 ref = AnchorReference();
  // Before the first sync nothing counts as written, so the pose sets the anchored position.
  bool fieldWritten = synced_ && !Same(anchoredPosition_, appliedAnchored_);
  bool poseMoved = !synced_ || !Same(local, appliedLocal_);
  // A direct write of the field wins over a pose change; a pose change moves the anchored position.
  if (poseMoved && !fieldWritten) anchoredPosition_ = local - ref;
  // With neither side changed, this still moves the pose when the parent's rect did: a reference
  // going from 100 to 200 with anchored -10 takes the local position from 90 to 190.
  Vector2 want = ref + anchoredPosition_;
  if (!Same(want, local)) const_cast<RectTransform*>(this)->SetLocalPosition({want.x, want.y, lp.z});
  appliedAnchored_ = anchoredPosition_;
  appliedLocal_ = want;
  synced_ = true;
  syncing_ = false;
}

void RectTransform::PropagateToChildren() {
  // Parents sync before their children. A plain Transform child ends the walk, as rects under it
  // see an empty parent rect and do not depend on this one.
  for (int i = 0, n = childCount(); i < n; ++i)
    if (auto* c = CachedCast<RectTransform>(GetChild(i))) {
      c->Sync();
      c->PropagateToChildren();
    }
}

void RectTransform::ApplyAndPropagate() {
  Sync();
  PropagateToChildren();
}

void RectTransform::Changed() {
  Transform::Changed();
  if (!syncing_) Sync();
}

void RectTransform::Awake() { ApplyAndPropagate(); }
void RectTransform::OnEnable() { ApplyAndPropagate(); }
void RectTransform::ForceUpdateRectTransforms() { ApplyAndPropagate(); }

// ---------------------------------------------------------------- fields

void RectTransform::SetAnchorMin(Vector2 v) {
  // Takes in a pending pose change against the old anchors; measured against the new ones it would
  // give a different anchored position.
  Sync();
  anchorMin_ = v;
  ApplyAndPropagate();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  anchorMax_ = v;
  ApplyAndPropagate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyAndPropagate();
}

void RectTransform::SetPivot(Vector2 v) {
  Sync();
  pivot_ = v;
  ApplyAndPropagate();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();
  anchoredPosition_ = v;
  // Children need no update because rect() does not use the anchored position, so their reference
  // points stay put.
  Sync();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  sizeDelta_ = v;
  ApplyAndPropagate();
}

Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // offsetMin() syncs first. The upper-right corner stays fixed: with size delta 100, pivot 0.5
  // and anchored 0, moving -50 to -30 gives size delta 80 and anchored 10, and offsetMax remains
  // 50.
  Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  ApplyAndPropagate();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vector2{d.x * pivot_.x, d.y * pivot_.y};
  ApplyAndPropagate();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  Rect pr = ParentRect();
  // The anchors' span already adds to the size: for 120 under a parent 300 wide with anchors 0 and
  // 1, sizeDelta becomes -180.
  if (axis == Axis::Horizontal) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  ApplyAndPropagate();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Sync();
  bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  float& amin = vertical ? anchorMin_.y : anchorMin_.x;
  float& amax = vertical ? anchorMax_.y : anchorMax_.x;
  float& sd = vertical ? sizeDelta_.y : sizeDelta_.x;
  float& ap = vertical ? anchoredPosition_.y : anchoredPosition_.x;
  float pv = vertical ? pivot_.y : pivot_.x;
  amin = amax = anchor;
  sd = size;
  // The anchored position is the pivot's, so the part between edge and pivot is added: inset 10,
  // size 40, pivot 0.5 gives 30 from the left edge and -30 from the right.
  ap = end ? -inset - size * (1 - pv) : inset + size * pv;
  ApplyAndPropagate();
}

// ---------------------------------------------------------------- geometry

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  Vector2 s{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Sync();
  GetLocalCorners(corners);
  Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  Vector2 lo{c[0].x, c[0].y}, hi = lo;
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
    hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Rect RectTransform::canvasRect() const {
  const RectTransform* root = nullptr;
  // The walk does not stop at a match, so the outermost canvas wins, this object included.
  for (const Transform* t = this; t; t = t->parent())
    if (auto* rt = CachedCast<const RectTransform>(t))
      if (rt->gameObject()->GetComponent<Canvas>()) root = rt;
  if (!root) return screenRect();
  Vector3 c[4];
  GetWorldCorners(c);
  Matrix4x4 toRoot = root->worldToLocalMatrix();
  Rect rr = root->rect();
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (int i = 0; i < 4; ++i) {
    Vector3 p = toRoot.MultiplyPoint3x4(c[i]);
    lo = {std::min(lo.x, p.x - rr.x), std::min(lo.y, p.y - rr.y)};
    hi = {std::max(hi.x, p.x - rr.x), std::max(hi.y, p.y - rr.y)};
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// ---------------------------------------------------------------- helpers

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2* localPoint) {
  if (!rect) return false;
  // Cast along +z through the screen point onto the rect's plane.
  Vector3 n = rect->rotation() * Vector3::forward();
  Vector3 origin{screenPoint.x, screenPoint.y, 0};
  float denom = n.z;
  // A rect seen edge-on has no single crossing with the ray, and the division below would blow up.
  if (std::fabs(denom) < 1e-6f) return false;
  float t = Vector3::Dot(rect->position() - origin, n) / denom;
  Vector3 hit = origin + Vector3{0, 0, 1} * t;
  Vector3 local = rect->InverseTransformPoint(hit);
  // A collapsed scale can make the inverse infinite or NaN; localPoint is then left untouched.
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  if (localPoint) *localPoint = {local.x, local.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, &local)) return false;
  return rect->rect().Contains(local);
}

}  // namespace RectTransformUtility

RectTransform* EnsureRectTransform(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = CachedCast<RectTransform>(go->transform())) return rt;
  return go->ReplaceTransform<RectTransform>();
}

}  // namespace engine
