#pragma once
// Lookups limited to the active scene (the managers of a level scene look for their partners there,
// not among the objects that survive scene loads).
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"

namespace BaseTemplate::Utils {

// The first active component implementing T among the active scene's root objects and their
// children, in hierarchy order; null when there is none. T may be an interface.
template <class T>
T* FindInActiveScene() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  for (engine::GameObject* root : scene->GetRootGameObjects())
    if (T* found = root->GetComponentInChildren<T>()) return found;
  return nullptr;
}

}  // namespace BaseTemplate::Utils
