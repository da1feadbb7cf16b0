/*
 * Left clicks and direct calls share one press path, which drops out if the button is disabled or
 * not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT(Button) { b.Field("onClick", &Button::onClickCalls_); }

Event<Button*> Button::OnAnyClick;

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Any listener may destroy this button, so the reference is tested again before members are
  // touched after each round.
  Ref<Button> self(this);
  OnAnyClick.Invoke(this);
  if (!self) return;
  onClick.Invoke();
  if (self) InvokeCalls(onClickCalls_, "Button \"" + gameObject()->name() + "\" onClick");
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

}  // namespace engine
