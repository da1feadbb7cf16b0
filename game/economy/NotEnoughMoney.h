#pragma once
// A "not enough coins" pop: while enabled it waits for the avatar screen's notification that the
// player cannot pay, and then fires its animator's trigger named _popEvent.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class NotEnoughMoney : public engine::Component {
  ATELIER_OBJECT(NotEnoughMoney, engine::Component)
 public:
  void Awake() override { _animator = GetComponent<engine::Animator>(); }
  void OnEnable() override;
  void OnDisable() override;
  // Fires the trigger.
  void Pop();

  // Designer fields.
  std::string _popEvent;  // the trigger's name

 private:
  engine::Ref<engine::Animator> _animator;
};
