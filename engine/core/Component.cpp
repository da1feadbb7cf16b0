/*
 * Passes a component's requests on to the engine, which keeps the routines and delayed calls and
 * delivers the callbacks. The component itself holds little more than its flags and its game
 * object. Routine and delayed-call requests need a current engine, while switching a component on
 * or off also works without one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

ATELIER_REFLECT(Component) {}

Component::Component() = default;
// The engine normally releases a component before deleting it; this catches the rest (a child
// created under an object that is being destroyed) so no update list or routine keeps it.
Component::~Component() {
  // Set only while registered, so a component the engine has already released skips this.
  if (engine_) engine_->ForgetComponent(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }


void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Engine* e = Engine::TryCurrent();
  // Out of play only the flag changes; the engine reads it when the object is activated and
  // delivers OnEnable then.
  if (!e || !gameObject_ || gameObject_->awakePending_ || !gameObject_->activeInHierarchy()) return;
  if (value) e->DeliverEnable(this);
  else e->DeliverDisable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(this); }

void Component::Invoke(const std::string& method, float delay) {
  Engine::Current().ScheduleInvoke(this, method, delay, 0, false);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  Engine::Current().ScheduleInvoke(this, method, delay, rate, true);
}
// A null method name stands for every delayed call of this component.
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Engine::Current().CancelInvokes(this, &method); }
bool Component::IsInvoking() const { return Engine::Current().IsInvoking(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Current().IsInvoking(this, &method); }

}  // namespace engine
