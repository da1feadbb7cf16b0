#pragma once
// PersistentCall: a designer-bound call, "on this event call operation M of object T", saved with
// the scene (a button's onClick, a popup's onShow). The operation is a named operation registered
// with the target's reflection (b.Method); a game object as target means the first of its
// components that has the operation.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

struct PersistentCall {
  Ref<Object> target;
  std::string method;

  ATELIER_RECORD(PersistentCall)
};

// Calls each bound operation in order. An unset target is skipped; an operation the target does not
// have is logged as an error naming `owner` (what the list belongs to) and skipped.
void InvokeCalls(const std::vector<PersistentCall>& calls, const std::string& owner);

}  // namespace engine
