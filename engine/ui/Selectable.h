#pragma once
// Selectable: base of the controls (buttons, toggles, scroll bars, text fields). It is interactable
// when its own flag and every canvas group above allow it, follows the pointer (over, pressed) and
// the selection, and shows its state as a tint of its target graphic, faded over a short time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Graphic;

enum class Transition { None, ColorTint };
ATELIER_ENUM(Transition)

// Tints per state.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1};
  Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1};
  Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1};
  Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time
  ATELIER_RECORD(ColorBlock)
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  ATELIER_OBJECT(Selectable, Component)
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // The flag and the canvas groups above.
  bool IsInteractable() const;
  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_.Reset(g); }

  State currentState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  // Makes it the selected object of the event system.
  void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  // The tint for a state (multiplier applied).
  Color StateColor(State s) const;
  void ApplyTint(bool instant);

  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  Color fadeFrom_ = Color::white();
  Color fadeTo_ = Color::white();
  float fadeTime_ = 0;
  bool tintSet_ = false;
};

}  // namespace engine
