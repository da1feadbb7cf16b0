#pragma once
// Switching a referenced scene object on or off from the screens, where designer references may be
// unset: an unset or destroyed reference is skipped. A component's reference switches its object.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace BaseTemplate::Behaviours {

template <class T>
void SetActive(const engine::Ref<T>& ref, bool active) {
  T* target = ref.get();
  if (!target) return;
  if constexpr (std::is_base_of_v<engine::GameObject, T>) target->SetActive(active);
  else target->gameObject()->SetActive(active);
}

}  // namespace BaseTemplate::Behaviours
