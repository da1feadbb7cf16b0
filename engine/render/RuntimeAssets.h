#pragma once
// Run-time assets: data assets made while the game runs (mesh and material copies, captured photos,
// off-screen targets). The engine owns them; each belongs to the scene that was active when it was
// kept and is released when that scene unloads (Refs to it read null from then on), or earlier by
// Release. Without a scene (no engine frame yet) it lives as long as the engine.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class Scene;

namespace RuntimeAssets {

// Takes ownership; gives the raw pointer back (null for null).
Object* Keep(std::unique_ptr<Object> asset, Scene* owner);
Object* Keep(std::unique_ptr<Object> asset);  // owned with the active scene

template <class T>
  requires std::is_base_of_v<Object, T>
T* Keep(std::unique_ptr<T> asset) {
  return static_cast<T*>(Keep(std::unique_ptr<Object>(std::move(asset))));
}
template <class T>
  requires std::is_base_of_v<Object, T>
T* Keep(std::unique_ptr<T> asset, Scene* owner) {
  return static_cast<T*>(Keep(std::unique_ptr<Object>(std::move(asset)), owner));
}

// Frees a kept asset now. False for null or for an object that was not kept here (a content
// asset, which lives as long as the engine).
bool Release(Object* asset);
bool IsKept(const Object* asset);
int keptCount();

}  // namespace RuntimeAssets
}  // namespace engine
