#include "engine/physics/internal/PhysicsModule.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace engine::physics_internal {

PhysicsModule::PhysicsModule() = default;

PhysicsModule::~PhysicsModule() {
  // Colliders outliving the engine (none in normal use) must not reach back into it.
  for (Collider* c : colliders_) c->registry_ = nullptr;
}

void PhysicsModule::Register(Collider* c) {
  if (c->registry_ == this) return;
  if (c->registry_) c->registry_->Unregister(c);
  c->registry_ = this;
  colliders_.push_back(c);
}

void PhysicsModule::Unregister(Collider* c) {
  if (c->registry_ != this) return;
  c->registry_ = nullptr;
  // Order kept: queries break distance ties by enabling order.
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it != colliders_.end()) colliders_.erase(it);
}

PhysicsModule* TryGetPhysics() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->Module<PhysicsModule>() : nullptr;
}

}  // namespace engine::physics_internal
