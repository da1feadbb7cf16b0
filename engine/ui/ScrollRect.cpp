/*
 * Scrolls a content rect inside a view by drag, wheel, scrollbar and glide, always by changing the
 * content's anchored position. Both rects are measured in the view's local space, and
 * CalculateOffset turns them into the correction that closes a gap at an edge. Input handlers move
 * the content at once; LateUpdate then springs it back or lets it glide, samples the drag speed,
 * updates the bars and raises onValueChanged. The bars feed back through SetNormalized, so their
 * values and the content position drive each other.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UISystem.h"

namespace engine {

ATELIER_REFLECT_ENUM(MovementType) {
  e.Value("Unrestricted", MovementType::Unrestricted).Value("Elastic", MovementType::Elastic).Value("Clamped", MovementType::Clamped);
}

ATELIER_REFLECT(ScrollRect) {
  b.Field("content", &ScrollRect::content_)
      .Field("viewport", &ScrollRect::viewport_)
      .Field("horizontal", &ScrollRect::horizontal_)
      .Field("vertical", &ScrollRect::vertical_)
      .Field("movementType", &ScrollRect::movementType_)
      .Field("elasticity", &ScrollRect::elasticity_)
      .Field("inertia", &ScrollRect::inertia_)
      .Field("decelerationRate", &ScrollRect::decelerationRate_)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity_)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar_)
      .Field("verticalScrollbar", &ScrollRect::verticalScrollbar_);
}

namespace {

// Turns a pull past the edge into a smaller visible one that approaches but never reaches
// viewSize: 100 over a view of 100 gives about 35.5. The sign follows the pull.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

// Critically damped spring towards target (the usual game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step passed the target, or began and ended on it; the value then lands exactly
  // there with no speed left. dt must be above zero, or this division gives NaN.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::Awake() {
  EnsureRectTransform(gameObject());
  UISystem::Attach();
}

void ScrollRect::OnEnable() { ConnectScrollbars(); }

void ScrollRect::OnDisable() {
  // Without the subscriptions a bar cannot move the content while this is disabled, and clearing
  // drag and velocity keeps old motion from resuming on enable.
  horizontalSub_.Reset();
  verticalSub_.Reset();
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::ConnectScrollbars() {
  // Dropping the old subscriptions first lets this run again after a bar is replaced or removed,
  // without the former bar still scrolling the content.
  horizontalSub_.Reset();
  verticalSub_.Reset();
  if (Scrollbar* s = horizontalScrollbar_.get()) horizontalSub_ = s->onValueChanged.Subscribe([this](float v) { SetNormalized(v, 0); });
  if (Scrollbar* s = verticalScrollbar_.get()) verticalSub_ = s->onValueChanged.Subscribe([this](float v) { SetNormalized(v, 1); });
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  horizontalScrollbar_.Reset(s);
  // While disabled the bar is only stored; OnEnable connects it later.
  if (isActiveAndEnabled()) ConnectScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  verticalScrollbar_.Reset(s);
  if (isActiveAndEnabled()) ConnectScrollbars();
}

RectTransform* ScrollRect::viewRect() const {
  // Without a viewport set, the object's own rect serves as the view.
  if (RectTransform* v = viewport_.get()) return v;
  return gameObject() ? dynamic_cast<RectTransform*>(transform()) : nullptr;
}

Rect ScrollRect::viewBounds() const {
  RectTransform* v = viewRect();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
  RectTransform* v = viewRect();
  RectTransform* c = content_.get();
  if (!v || !c) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix4x4 toView = v->worldToLocalMatrix();
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (auto& w : corners) {
    Vector3 p = toView.MultiplyPoint3x4(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  Rect view = v->rect();
  Rect b = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  // Content smaller than the view counts as view-sized, grown around its pivot.
  Vector2 pivot = c->pivot();
  Vector2 center = b.center(), size = b.size();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(view.size(), axis) - At(size, axis);
    if (excess > 0) {
      // Shifting the centre keeps the pivot's side in place: content 100 tall in a view of 300
      // with pivot 1 has excess 200, so the centre drops by 100 and the top edge stays where it
      // was.
      At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(view.size(), axis);
    }
  }
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  Rect view = viewBounds(), content = contentBounds();
  Vector2 min = content.min() + delta, max = content.max() + delta;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    float maxOffset = At(view.max(), axis) - At(max, axis);
    float minOffset = At(view.min(), axis) - At(min, axis);
    // Content is at least view-sized here, so one edge at most shows a gap. View 0 to 100 with
    // content 20 to 220 gives -20; content -150 to 50 gives 50. The small tolerance keeps rounding
    // from starting a correction.
    if (minOffset < -0.001f) At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f) At(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  // A locked axis keeps its current value, whatever the caller computed for it.
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  if (p.x != cur.x || p.y != cur.y) c->SetAnchoredPosition(p);
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect view = viewBounds(), content = contentBounds();
  // Content that fits has no scroll range to divide by, so the answer is just one end or the
  // other.
  if (content.width <= view.width + 0.001f) return view.xMin() > content.xMin() ? 1.0f : 0.0f;
  // 0 shows the left end and 1 the right: content 400 wide starting 150 left of a view 100 wide
  // gives 150 / 300 = 0.5.
  return (view.xMin() - content.xMin()) / (content.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect view = viewBounds(), content = contentBounds();
  if (content.height <= view.height + 0.001f) return view.yMin() > content.yMin() ? 1.0f : 0.0f;
  return (view.yMin() - content.yMin()) / (content.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  Rect view = viewBounds(), content = contentBounds();
  float hidden = At(content.size(), axis) - At(view.size(), axis);
  // Inverse of the normalized getters: value 0.25 with 300 hidden puts the content's low edge 75
  // below the view's.
  float contentMin = At(view.min(), axis) - value * hidden;
  Vector2 pos = c->anchoredPosition();
  float target = At(pos, axis) + contentMin - At(content.min(), axis);
  // The tolerance matters for the bars: a value that merely echoes the current position must not
  // rewrite it or stop the glide by clearing the velocity.
  if (std::fabs(At(pos, axis) - target) > 0.01f) {
    At(pos, axis) = target;
    c->SetAnchoredPosition(pos);
    At(velocity_, axis) = 0;
  }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  Rect view = viewBounds(), content = contentBounds();
  if (Scrollbar* s = horizontalScrollbar_.get()) {
    // The handle shows the visible share and shrinks while overstretched: a view of 100 on content
    // of 400 gives 0.25, and 0.15 with an offset of 40.
    s->SetSize(content.width > 0 ? Mathf::Clamp01((view.width - std::fabs(offset.x)) / content.width) : 1);
    s->SetValue(horizontalNormalizedPosition());
  }
  if (Scrollbar* s = verticalScrollbar_.get()) {
    s->SetSize(content.height > 0 ? Mathf::Clamp01((view.height - std::fabs(offset.y)) / content.height) : 1);
    s->SetValue(verticalNormalizedPosition());
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, &local)) return;
  pointerStart_ = local;
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, &local)) return;
  // Measured from the drag's start rather than the last event, so corrections applied below do not
  // build up from one event to the next.
  Vector2 position = contentStart_ + (local - pointerStart_);
  Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    Rect view = viewBounds();
    // The offset has already put the content on the edge; subtracting the damped pull lets it go
    // past again, by about 35.5 for a pull of 100 in a view of 100. Clamped movement stays on the
    // edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // The velocity sampled during the drag is kept, so LateUpdate can carry on with it as a glide.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content_) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // the wheel turned away from the player shows what is above
  if (vertical_ && !horizontal_) {
    // With one axis enabled the stronger wheel direction drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  // Elastic content may overshoot here; LateUpdate springs it back.
  if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  // Unscaled time keeps scrolling alive when the game's time scale is zero.
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (offset.sqrMagnitude() > 0 || velocity_.sqrMagnitude() > 0)) {
    Vector2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        // The spring's target is the position with the gap closed, and it takes over from inertia
        // on this axis until the offset is gone.
        At(pos, axis) = SmoothDamp(At(pos, axis), At(pos, axis) + At(offset, axis), speed, elasticity_, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, axis) = speed;
      } else if (inertia_) {
        // The rate is the share of speed left after one second, whatever the frame rate: 0.1
        // leaves a tenth. Speeds under 1 are cut to zero, since decay alone would never end.
        At(velocity_, axis) *= std::pow(decelerationRate_, dt);
        if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
        At(pos, axis) += At(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentAnchoredPosition(pos);
  }
  if (dragging_ && inertia_ && dt > 0) {
    Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends the speed since the last frame into the running one, so a single jerky frame does not
    // decide the glide: dt 0.02 moves it 20% of the way.
    velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
  }
  Rect view = viewBounds(), content = contentBounds();
  Vector2 position = c->anchoredPosition();
  // Bars follow every frame (a position set and restored within a frame still needs them right).
  UpdateScrollbars(offset);
  // Raised on the first run and whenever view, content or position differs from the last. The
  // values stored are those read before the handlers ran, so a move made by a handler is noticed
  // in the next frame.
  if (!hasPrev_ || !(view == prevView_) || !(content == prevContent_) || !(position == prevPosition_)) {
    onValueChanged.Invoke(normalizedPosition());
    prevView_ = view;
    prevContent_ = content;
    hasPrev_ = true;
  }
  prevPosition_ = position;
}

}  // namespace engine
