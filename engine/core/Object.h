#pragma once
// Base of every engine object (game objects, components, data assets). An object has a name, an
// instance id and a life token: Ref<T> handles share the token and read null once the object is gone.
#include <memory>
#include <string>

#include "engine/core/TypeMacros.h"

namespace engine {

class Object;
class TypeInfo;

namespace detail {
struct Life {
  Object* object = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return id_; }

  // True once Destroy was asked for (the object still exists until the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }

  const std::shared_ptr<detail::Life>& life() const { return life_; }

  // Destroys a game object (with its subtree) or a component at the end of the frame, or after
  // `delay` seconds of game time. Data assets and transforms are not destroyed this way (an error
  // says so at once).
  static void Destroy(Object* object, float delay = 0.0f);
  // Destroys at once. Never call it on an object whose own code is still running further up the stack.
  static void DestroyImmediate(Object* object);

 protected:
  // Called by the owner when the object is really gone: Refs read null from here on.
  void MarkDead();
  friend class Engine;
  friend class GameObject;
  friend class Component;
  friend class Transform;

 private:
  std::string name_;
  int id_;
  bool destroyPending_ = false;
  bool destroying_ = false;  // its OnDisable / OnDestroy are running: no new activation, routines or children
  std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
