#include "game/economy/NotEnoughMoney.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(NotEnoughMoney) { b.Field("_popEvent", &NotEnoughMoney::_popEvent).Method("Pop", &NotEnoughMoney::Pop); }

void NotEnoughMoney::OnEnable() {
  // WAITS FOR AvatarManagerUI: its static OnNotEnoughMoney is subscribed here and calls Pop.
}

void NotEnoughMoney::OnDisable() {
  // WAITS FOR AvatarManagerUI: OnNotEnoughMoney is unsubscribed here.
}

void NotEnoughMoney::Pop() {
  if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_popEvent);
}
