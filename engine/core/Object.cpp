/*
 * Gives each object its id and shared life token, and passes destroy requests for live objects to
 * the current engine.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
int NextInstanceId() {
  static int next = 0;
  return ++next;
}
}  // namespace

Object::Object() : id_(NextInstanceId()), life_(std::make_shared<detail::Life>()) { life_->object = this; }

Object::~Object() { MarkDead(); }

void Object::MarkDead() {
  // Refs share this token, so clearing it turns them all null. Repeating it is harmless.
  if (life_) life_->object = nullptr;
}

const TypeInfo& Object::StaticType() {
  // Built by hand because the root has no base; `create` stays empty.
  static const TypeInfo* info = [] {
    auto* t = new TypeInfo();
    t->name = "Object";
    t->cast = [](Object* o) -> void* { return o; };
    t->isInstance = [](const Object* o) { return o != nullptr; };
    return t;
  }();
  return *info;
}

const TypeInfo& Object::GetType() const { return StaticType(); }

void Object::Destroy(Object* object, float delay) {
  if (!IsAlive(object)) return;
  Engine::Current().Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (!IsAlive(object)) return;
  Engine::Current().DestroyImmediate(object);
}

}  // namespace engine
