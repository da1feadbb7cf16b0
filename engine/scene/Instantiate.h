#pragma once
// Instantiate: copies an object with its whole subtree and every reflected field. References that
// point inside the copied subtree (to an object, a transform or a component of it) are pointed at
// the copies; references outside keep their target. The copies are awoken together once the whole
// copy exists (or with the scene being built, when awakening is suspended).
//
// Without a parent the copy lands at the root of the active scene with the original's world pose;
// under a parent it keeps the original's local pose. The copy's root is named "<name>(Clone)".
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Null (with an error in the log) when the original is null or destroyed.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// The copy is placed at a world position and rotation (under `parent` when given).
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

namespace detail {
// Copies the object of `original` and returns the matching component of the copy.
Component* CopyOfComponent(Component* original, Transform* parent, const Vector3* position, const Quaternion* rotation);
}  // namespace detail

// Copies the component's object and returns the same component on the copy.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
  Component* c = detail::CopyOfComponent(original, parent, nullptr, nullptr);
  return static_cast<T*>(c);
}
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  Component* c = detail::CopyOfComponent(original, parent, &position, &rotation);
  return static_cast<T*>(c);
}

}  // namespace engine
