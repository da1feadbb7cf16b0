#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

ATELIER_REFLECT(Component) {}

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Engine* e = Engine::TryCurrent();
  if (!e || !gameObject_ || !gameObject_->activeInHierarchy()) return;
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
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Engine::Current().CancelInvokes(this, &method); }
bool Component::IsInvoking() const { return Engine::Current().IsInvoking(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Current().IsInvoking(this, &method); }

}  // namespace engine
