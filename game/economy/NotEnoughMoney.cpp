/*
 * Ties an animator trigger to a static event: the subscription lasts from OnEnable to OnDisable,
 * and each notification runs Pop, which does nothing without an animator.
 */
#include "game/economy/NotEnoughMoney.h"

#include "engine/core/Reflection.h"
#include "game/economy/AvatarUI.h"

ATELIER_REFLECT(NotEnoughMoney) { b.Field("_popEvent", &NotEnoughMoney::_popEvent).Method("Pop", &NotEnoughMoney::Pop); }

void NotEnoughMoney::OnEnable() {
  AvatarUI::OnNotEnoughMoney.Add(this, [this] { Pop(); });
}

void NotEnoughMoney::OnDisable() {
  AvatarUI::OnNotEnoughMoney.Remove(this);
}

void NotEnoughMoney::Pop() {
  if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_popEvent);
}
