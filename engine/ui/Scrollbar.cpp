/*
 * Turns a value and a size into the handle's anchors, and pointer input on the track back into a
 * value. Presses, drags and the value setters meet in Set, which clamps, snaps to steps, places
 * the handle and notifies. Placement uses anchors within the handle's parent, so the handle keeps
 * its share when the track is resized. OnBeginDrag stores the grab offset that OnDrag relies on.
 * Without a handle the value can still be set, but pointer input does not move it.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ATELIER_REFLECT_ENUM(ScrollbarDirection) {
  e.Value("LeftToRight", ScrollbarDirection::LeftToRight)
      .Value("RightToLeft", ScrollbarDirection::RightToLeft)
      .Value("BottomToTop", ScrollbarDirection::BottomToTop)
      .Value("TopToBottom", ScrollbarDirection::TopToBottom);
}

ATELIER_REFLECT(Scrollbar) {
  b.Field("handleRect", &Scrollbar::handleRect_)
      .Field("direction", &Scrollbar::direction_)
      .Field("value", &Scrollbar::value_)
      .Field("size", &Scrollbar::size_)
      .Field("numberOfSteps", &Scrollbar::numberOfSteps_);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  // Reflection binds straight to the members, so values written through it have not passed the
  // setters' clamping.
  value_ = Mathf::Clamp01(value_);
  size_ = Mathf::Clamp01(size_);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

int Scrollbar::axis() const {
  return direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft ? 0 : 1;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
  // NaN compares unequal to everything, which would defeat the change test below, so it counts as
  // 0.
  if (std::isnan(v)) v = 0;
  v = Mathf::Clamp01(v);
  // With 5 steps the stops are 0, 0.25, 0.5, 0.75 and 1: 0.3 * 4 = 1.2 rounds to 1 and gives 0.25.
  if (numberOfSteps_ > 1) v = std::round(v * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float v) {
  v = Mathf::Clamp01(v);
  if (v == size_) return;
  size_ = v;
  UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
  handleRect_.Reset(r);
  UpdateVisuals();
}

RectTransform* Scrollbar::container() const {
  RectTransform* h = handleRect_.get();
  return h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect_.get();
  if (!h) return;
  float steps = numberOfSteps_ > 1 ? static_cast<float>(numberOfSteps_) : 0;
  float sz = steps > 0 ? std::max(size_, 1.0f / steps) : size_;
  // For value 0.5 and size 0.2 the handle moves 0.5 * 0.8 = 0.4, so its anchors span 0.4 to 0.6.
  float movement = Mathf::Clamp01(value_) * (1 - sz);
  float lo = reversed() ? 1 - movement - sz : movement;
  Vector2 amin{0, 0}, amax{1, 1};
  int a = axis();
  (a == 0 ? amin.x : amin.y) = lo;
  (a == 0 ? amax.x : amax.y) = lo + sz;
  h->SetAnchors(amin, amax);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  RectTransform* h = handleRect_.get();
  if (!h || RectTransformUtility::RectangleContainsScreenPoint(h, e.position)) return;
  // A press on the track pages one handle size towards it.
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, &local)) return;
  float along = axis() == 0 ? local.x - h->rect().center().x : local.y - h->rect().center().y;
  float dir = along > 0 ? 1.0f : -1.0f;
  // In a reversed bar the value grows to the left or downwards, so the side of the press is
  // flipped.
  if (reversed()) dir = -dir;
  SetValue(value_ + dir * (size_ > 0 ? size_ : 0.1f));
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // Stays zero when the drag starts off the handle, which then centres on the pointer.
  offset_ = {};
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  RectTransform* h = handleRect_.get();
  Vector2 local;
  if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.pressPosition) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.pressPosition, &local))
    offset_ = local - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  RectTransform* c = container();
  RectTransform* h = handleRect_.get();
  Vector2 local;
  if (!c || !h || !RectTransformUtility::ScreenPointToLocalPointInRectangle(c, e.position, &local)) return;
  // Where the start of the handle's anchor span would be, measured from the track's start.
  Vector2 center = local - offset_ - c->rect().position();
  Vector2 span = h->rect().size() - h->sizeDelta();
  Vector2 corner = center - span * 0.5f;
  // The handle can travel only the part of the track it does not fill: 200 units at size 0.2 leave
  // 160, so a corner at 80 gives 0.5. At size 1 nothing is left, and the check below avoids
  // dividing by zero.
  float track = (axis() == 0 ? c->rect().width : c->rect().height) * (1 - size_);
  if (track <= 0) return;
  float t = (axis() == 0 ? corner.x : corner.y) / track;
  SetValue(reversed() ? 1 - t : t);
}

}  // namespace engine
