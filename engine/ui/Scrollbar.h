#pragma once
// Scrollbar: a handle sliding along a track. value (0..1, clamped) is the handle's place, size
// (0..1) its share of the track. Dragging the handle moves the value; a press on the track beside
// the handle moves it by one handle size towards the press. A scroll view drives its bars and
// follows them when they are moved (by the player or by code setting the value).
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ATELIER_ENUM(ScrollbarDirection)

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
  ATELIER_OBJECT(Scrollbar, Selectable)
 public:
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // clamped to 0..1 (and to the steps); notifies when it changes
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float v);
  int numberOfSteps() const { return numberOfSteps_; }
  void SetNumberOfSteps(int n) { numberOfSteps_ = n; }
  ScrollbarDirection direction() const { return direction_; }
  void SetDirection(ScrollbarDirection d);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r);
  // 0 horizontal, 1 vertical.
  int axis() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;

  // Places the handle for the current value and size.
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  bool reversed() const { return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom; }
  RectTransform* container() const;

  float value_ = 0;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
  Ref<RectTransform> handleRect_;
  Vector2 offset_;  // press point within the handle, when a drag starts on it
};

}  // namespace engine
