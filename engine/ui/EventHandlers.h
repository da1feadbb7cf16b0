#pragma once
// Pointer events of the UI: the data the event system passes, and the handler interfaces a
// component implements to receive them. The event system sends each event to the first object,
// from the one under the pointer up through its parents, that has an active component handling it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition;
  int depth = 0;  // drawing order: higher is on top
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left, Right, Middle };

  int pointerId = -1;  // finger id, or -1 for the mouse
  InputButton button = InputButton::Left;
  Vector2 position;       // screen pixels
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the press began
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // object the pointer is over (its enter handler)
  Ref<GameObject> pointerPress;     // object that took the press
  Ref<GameObject> rawPointerPress;  // object hit at the press, handler or not
  Ref<GameObject> pointerDrag;      // object that takes the drag
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};
// Every frame to the selected object (text fields read typed text here).
class IUpdateSelectedHandler {
 public:
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};

}  // namespace engine
