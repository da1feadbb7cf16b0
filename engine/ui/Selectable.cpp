/*
 * Keeps the pointer and selection flags that events set, derives one state from them and fades the
 * target graphic's tint towards that state's colour. The handlers do not touch the tint; ApplyTint
 * polls the state each LateUpdate, so changes to the interactable flag, a canvas group or the
 * colours need no notification. A subclass that overrides Awake, OnEnable, OnDisable or LateUpdate
 * has to call the base version to keep this working.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ATELIER_REFLECT_ENUM(Transition) { e.Value("None", Transition::None).Value("ColorTint", Transition::ColorTint); }

ATELIER_REFLECT_RECORD(ColorBlock) {
  b.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

ATELIER_REFLECT(Selectable) {
  b.Field("interactable", &Selectable::interactable_)
      .Field("transition", &Selectable::transition_)
      .Field("colors", &Selectable::colors_)
      .Field("targetGraphic", &Selectable::targetGraphic_);
}

void Selectable::Awake() {
  EnsureRectTransform(gameObject());
  UISystem::Attach();
  // A graphic assigned beforehand wins; otherwise one on the same object is used.
  if (!targetGraphic_) targetGraphic_.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() { ApplyTint(true); }

void Selectable::OnDisable() {
  // The flags are cleared so that a control disabled in mid-press does not come back pressed.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  if (transition_ == Transition::ColorTint)
    if (Graphic* g = targetGraphic_.get()) g->SetTint(Color::white());
  tintSet_ = false;
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::Evaluate(gameObject()).interactable; }

Selectable::State Selectable::currentState() const {
  // The order is the priority: a pressed control that is also selected shows Pressed, and Disabled
  // hides the other states.
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (hasSelection_) return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::StateColor(State s) const {
  Color c;
  switch (s) {
    case State::Normal: c = colors_.normalColor; break;
    case State::Highlighted: c = colors_.highlightedColor; break;
    case State::Pressed: c = colors_.pressedColor; break;
    case State::Selected: c = colors_.selectedColor; break;
    case State::Disabled: c = colors_.disabledColor; break;
  }
  return c * colors_.colorMultiplier;
}

void Selectable::ApplyTint(bool instant) {
  if (transition_ != Transition::ColorTint) return;
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  Color target = StateColor(currentState());
  if (instant || !tintSet_) {
    fadeFrom_ = fadeTo_ = target;
    // Counts the fade as finished, so the next LateUpdate stays on the target.
    fadeTime_ = colors_.fadeDuration;
    tintSet_ = true;
    g->SetTint(target);
    return;
  }
  if (!(target == fadeTo_)) {
    // An interrupted fade continues from the tint now on the graphic, not from the old state's
    // colour, which avoids a jump.
    fadeFrom_ = g->tint();
    fadeTo_ = target;
    fadeTime_ = 0;
  }
  fadeTime_ += Time::unscaledDeltaTime();
  // With a duration of 0.1 s, 0.025 s gives t = 0.25; a zero duration goes straight to the target.
  float t = colors_.fadeDuration > 0 ? Mathf::Clamp01(fadeTime_ / colors_.fadeDuration) : 1.0f;
  g->SetTint(Color::Lerp(fadeFrom_, fadeTo_, t));
}

void Selectable::LateUpdate() { ApplyTint(false); }

void Selectable::Select() {
  if (IsInteractable()) EventSystem::SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Select();
  // Set even when not interactable; currentState tests Disabled first, so the press does not show.
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

}  // namespace engine
