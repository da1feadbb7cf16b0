#pragma once
// Cloning of object trees with reference remapping, shared by Instantiate and prefab instances.
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine::scene_internal {

// Original object (game object, transform or component) → its copy.
using ObjectMap = std::unordered_map<const Object*, Object*>;

struct CloneOptions {
  Transform* parent = nullptr;  // null: a root of `scene`
  Scene* scene = nullptr;       // null: the active scene
  bool worldPose = false;       // root copy takes the original's world pose instead of its local pose
  bool cloneSuffix = true;      // root copy named "<name>(Clone)"
};

// Copies the subtree with awakening suspended; the caller awakes it (or lets the scene load do it).
// Components that cannot be re-created from their type are skipped with an error.
GameObject* CloneTree(GameObject* original, const CloneOptions& options, ObjectMap* map);

// Points every reference in the reflected fields of `object` that `map` knows at the copy.
void RemapRefs(Object* object, const ObjectMap& map);

// Whether a value of this type can hold a reference (so remapping may skip it).
bool MayHoldRefs(const TypeDesc& type);

}  // namespace engine::scene_internal
