#pragma once
// Scene-singleton base: every manager and most screens are reached through T::Instance(). The first
// access finds the live instance in the loaded scenes and caches a weak handle to it; once that
// instance is destroyed the handle reads null, so the next access finds the instance of the newly
// loaded scene. Nothing ever creates a missing instance: Instance() then returns null.
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace BaseTemplate::Behaviours {

namespace detail {
// "MULTIPLE instances of \"<type>\" in the scene"
void WarnMultipleInstances(const engine::TypeInfo& type);
}  // namespace detail

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> guard(s_Lock);
    if (T* cached = s_Instance.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    std::vector<T*> found = engine->FindObjectsOfType<T>();
#if defined(ATELIER_DEVELOPMENT) && ATELIER_DEVELOPMENT
    // Only worth a warning while authoring: a shipped scene keeps using the first one found.
    if (found.size() > 1) detail::WarnMultipleInstances(T::StaticType());
#endif
    s_Instance.Reset(found.empty() ? nullptr : found.front());
    return s_Instance.get();
  }

 private:
  // Per T and process-wide; the weak handle forgets a destroyed instance by itself.
  static inline engine::Ref<T> s_Instance;
  static inline std::mutex s_Lock;
};

}  // namespace BaseTemplate::Behaviours
