#pragma once
// ScrollRect: a scroll view. Its content rect moves inside the viewport when dragged (or the mouse
// wheel turns), within the content's bounds: clamped, elastic (pulled back after overshooting) or
// unrestricted, and keeps gliding after release with inertia. normalizedPosition is the view's
// place in the content, 0..1 per axis (x: 0 left edge, 1 right edge; y: 0 bottom, 1 top); the
// scroll bars show it and set it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };
ATELIER_ENUM(MovementType)

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
  ATELIER_OBJECT(ScrollRect, Component)
 public:
  Event<Vector2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* r) { content_.Reset(r); }
  // The visible area (the scroll view's own rect when unset).
  RectTransform* viewport() const { return viewport_.get(); }
  void SetViewport(RectTransform* r) { viewport_.Reset(r); }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float v) { elasticity_ = v; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float v) { decelerationRate_ = v; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }
  Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* s);
  Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
  void SetVerticalScrollbar(Scrollbar* s);

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // The view and the content's bounds in the viewport's space (content at least the view's size).
  Rect viewBounds() const;
  Rect contentBounds() const;
  RectTransform* viewRect() const;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalized(float value, int axis);
  void UpdateScrollbars(Vector2 offset);
  void ConnectScrollbars();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;
  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_, contentStart_;
  Vector2 prevPosition_;
  Rect prevView_, prevContent_;
  bool hasPrev_ = false;
  Subscription horizontalSub_, verticalSub_;
};

}  // namespace engine
