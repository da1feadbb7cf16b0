/*
 * Runs designer-bound calls by name. InvokeCalls looks each method up in the target's reflected
 * method table through FindMethod, tries a GameObject's components when the object itself lacks
 * it, and calls the result.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_RECORD(PersistentCall) { b.Field("target", &PersistentCall::target).Field("method", &PersistentCall::method); }

namespace {

const std::function<void(Object&)>* FindMethod(Object* o, const std::string& name) {
  const auto& methods = o->GetType().methods;
  auto it = methods.find(name);
  return it == methods.end() ? nullptr : &it->second;
}

}  // namespace

void InvokeCalls(const std::vector<PersistentCall>& calls, const std::string& owner) {
  // Copied: a call may change the list (a handler rebinding the button).
  std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& call : snapshot) {
    Object* target = call.target.get();
    if (!target || call.method.empty()) continue;
    // The function must run on the object whose type registered it, so a match in a component
    // moves the receiver there.
    Object* receiver = target;
    const std::function<void(Object&)>* fn = FindMethod(target, call.method);
    if (!fn)
      if (auto* go = dynamic_cast<GameObject*>(target))
        for (auto& c : go->components())
          if ((fn = FindMethod(c.get(), call.method))) {
            receiver = c.get();
            break;
          }
    if (!fn) {
      auto* comp = dynamic_cast<Component*>(target);
      // The log shows the game object's name for a component that has one, and the target's own
      // name otherwise.
      const std::string& name = comp && comp->gameObject() ? comp->gameObject()->name() : target->name();
      Log::Error(owner + ": \"" + name + "\" (" + target->GetType().name + ") has no operation \"" + call.method + "\"");
      continue;
    }
    (*fn)(*receiver);
  }
}

}  // namespace engine
