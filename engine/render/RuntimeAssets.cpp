/*
 * Keeps run-time assets alive in lists held by the render module, one list per owner scene, which
 * the module drops when that scene unloads.
 */
#include "engine/render/RuntimeAssets.h"

#include <algorithm>

#include "engine/render/internal/RenderModule.h"

namespace engine::RuntimeAssets {

Object* Keep(std::unique_ptr<Object> asset, Scene* owner) {
  if (!asset) return nullptr;
  Object* raw = asset.get();
  internal::RenderModule::Get().kept[owner].push_back(std::move(asset));
  return raw;
}

Object* Keep(std::unique_ptr<Object> asset) {
  Engine* e = Engine::TryCurrent();
  // A null owner is a key of its own in the map; the unloading of a real scene does not touch that
  // list.
  return Keep(std::move(asset), e ? e->activeScene() : nullptr);
}

bool Release(Object* asset) {
  internal::RenderModule* m = internal::RenderModule::Find();
  if (!m || !asset) return false;
  // The caller does not name the owner, so the lists are searched in turn for the pointer.
  for (auto& [scene, list] : m->kept) {
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Object>& p) { return p.get() == asset; });
    if (it == list.end()) continue;
    // Out of the list first: the asset's destructor may look the list up.
    std::unique_ptr<Object> gone = std::move(*it);
    list.erase(it);
    // The loop ends right after this, so a destructor that changes the map or list cannot leave it
    // with stale iterators.
    gone.reset();
    return true;
  }
  return false;
}

bool IsKept(const Object* asset) {
  internal::RenderModule* m = internal::RenderModule::Find();
  if (!m || !asset) return false;
  for (auto& [scene, list] : m->kept)
    for (auto& p : list)
      if (p.get() == asset) return true;
  return false;
}

int keptCount() {
  internal::RenderModule* m = internal::RenderModule::Find();
  if (!m) return 0;
  size_t n = 0;
  for (auto& [scene, list] : m->kept) n += list.size();
  return static_cast<int>(n);
}

}  // namespace engine::RuntimeAssets
