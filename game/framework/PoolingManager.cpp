/*
 * Hands out and takes back the instances of named pools, which are switched on and off rather than
 * created for each use. CreatePool fills a pool through AddInstance, and GetInstance moves the top
 * of FreeStack to ActiveList. FreeInstance finds the pool through PoolToFree and the instance in
 * ActiveList, then Release moves it back. An instance must be freed under the name it was taken
 * from, since only that pool's active list is searched. A deleted pool stays in the map as a null
 * pointer, which is why lookups test the pointer as well as the entry.
 */
#include "game/framework/PoolingManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Instantiate.h"

namespace BaseTemplate::Managers {

ATELIER_REFLECT(PoolingManager) {}

void PoolingManager::CreatePool(const std::string& _Name, engine::Component* _Template, int _Size,
                                bool _IsExtensible, engine::Transform* _Parent) {
  if (_Name.empty()) {
    engine::Log::Warning("A pool has tried to init with an EMPTY NAME, creation canceled.");
    return;
  }
  if (_Size <= 0) {
    engine::Log::Warning("A pool has tried to init with a NULL or NEGATIVE size, creation canceled.");
    return;
  }
  if (!engine::IsAlive(_Template)) {
    engine::Log::Warning("The pool \"" + _Name + "\" has tried to init without a template, creation canceled.");
    return;
  }
  if (m_Pools.count(_Name)) {
    engine::Log::Warning("A pool with this identifier already exists : " + _Name + ", creation of the pool canceled.");
    return;
  }
  auto pool = std::make_unique<Pool>();
  pool->Template = _Template;
  pool->IsExtensible = _IsExtensible;
  // Without a given parent the copies live under the manager's own object.
  pool->Parent = _Parent ? _Parent : transform();
  for (int i = 0; i < _Size; ++i) AddInstance(*pool);
  m_Pools[_Name] = std::move(pool);
}

void PoolingManager::CreatePool(const std::string& _Name, engine::GameObject* _Template, int _Size,
                                bool _IsExtensible, engine::Transform* _Parent) {
  // The transform stands for the object, and GetObjectInstance leads back from it. A dead template
  // becomes null here, so the other overload logs and refuses it.
  CreatePool(_Name, engine::IsAlive(_Template) ? static_cast<engine::Component*>(_Template->transform()) : nullptr,
             _Size, _IsExtensible, _Parent);
}

// Puts one inactive copy on top of the free stack. When the template has been destroyed it adds
// nothing, which callers can tell only from the stack.
void PoolingManager::AddInstance(Pool& pool) {
  engine::Component* original = pool.Template.get();
  if (!original) return;
  engine::Component* copy = engine::Instantiate(original, pool.Parent.get());
  if (!copy) return;
  // The name is the number of instances already held: the first copy is "0", and with 2 free and 3
  // active the next is "5".
  copy->gameObject()->SetName(std::to_string(pool.FreeStack.size() + pool.ActiveList.size()));
  copy->gameObject()->SetActive(false);
  pool.FreeStack.emplace_back(copy);
}

engine::Component* PoolingManager::GetInstance(const std::string& _PoolName) {
  auto it = m_Pools.find(_PoolName);
  if (it == m_Pools.end()) {
    engine::Log::Warning("Pool \"" + _PoolName + "\" not found.");
    return nullptr;
  }
  if (!it->second) {
    engine::Log::Warning("The pool \"" + _PoolName + "\" does not exist or has been deleted.");
    return nullptr;
  }
  Pool& pool = *it->second;
  // An instance destroyed by someone else is simply gone from the pool.
  while (!pool.FreeStack.empty() && !pool.FreeStack.back()) pool.FreeStack.pop_back();
  if (pool.FreeStack.empty()) {
    if (!pool.IsExtensible) {
      engine::Log::Warning("No free instance available in pool : " + _PoolName);
      return nullptr;
    }
    AddInstance(pool);
    engine::Log::Warning("No free instance available in pool : " + _PoolName +
                         ", but pool is extensible > capacity increased.");
    // Still empty when the template is gone or the copy failed.
    if (pool.FreeStack.empty()) return nullptr;
  }
  engine::Ref<engine::Component> instance = pool.FreeStack.back();
  pool.FreeStack.pop_back();
  // Both lists are settled before activation, so whatever activation sets off finds the instance
  // listed as active.
  pool.ActiveList.push_back(instance);
  instance->gameObject()->SetActive(true);
  return instance.get();
}

engine::GameObject* PoolingManager::GetObjectInstance(const std::string& _PoolName) {
  engine::Component* c = GetInstance(_PoolName);
  return c ? c->gameObject() : nullptr;
}

// Tells a name that was never created, logged as an error, from a deleted pool, logged as a
// warning. Either way the free call stops there.
PoolingManager::Pool* PoolingManager::PoolToFree(const std::string& name) {
  auto it = m_Pools.find(name);
  if (it == m_Pools.end()) {
    engine::Log::Error("Pool \"" + name +
                       "\" not found. An object may have been freed as a component, or a component as an object.");
    return nullptr;
  }
  if (!it->second) {
    engine::Log::Warning("The pool \"" + name + "\" does not exist or has been deleted.");
    return nullptr;
  }
  return it->second.get();
}

void PoolingManager::FreeInstance(const std::string& _PoolName, engine::Component* _Instance, bool _ResetParent) {
  Pool* pool = PoolToFree(_PoolName);
  if (!pool) return;
  if (!engine::IsAlive(_Instance)) {
    engine::Log::Warning("The specified instance of the pooled object you are trying to free, is null.");
    return;
  }
  // An instance is its object: any of its components identifies it.
  auto& active = pool->ActiveList;
  // The null test comes first because a handed-out instance may have been destroyed elsewhere,
  // leaving an entry with no object to compare.
  auto it = std::find_if(active.begin(), active.end(),
                         [&](const auto& ref) { return ref && ref->gameObject() == _Instance->gameObject(); });
  // Freeing an instance twice in a row ends here, because the first call took it off the active
  // list.
  if (it == active.end()) {
    engine::Log::Error(
        "The specified instance of the pooled object you are trying to free, cannot be found in this pool's active "
        "instances.");
    return;
  }
  Release(*pool, static_cast<size_t>(it - active.begin()), _ResetParent);
}

// Works for pools made from a component too, since the object of each stored component is
// compared.
void PoolingManager::FreeInstance(const std::string& _PoolName, engine::GameObject* _Instance, bool _ResetParent) {
  Pool* pool = PoolToFree(_PoolName);
  if (!pool) return;
  if (!engine::IsAlive(_Instance)) {
    engine::Log::Warning("The specified instance of the pooled object you are trying to free, is null.");
    return;
  }
  auto& active = pool->ActiveList;
  auto it = std::find_if(active.begin(), active.end(),
                         [&](const auto& ref) { return ref && ref->gameObject() == _Instance; });
  if (it == active.end()) {
    engine::Log::Error(
        "The specified instance of the pooled object you are trying to free, cannot be found in this pool's active "
        "instances.");
    return;
  }
  Release(*pool, static_cast<size_t>(it - active.begin()), _ResetParent);
}

void PoolingManager::Release(Pool& pool, size_t activeIndex, bool resetParent) {
  // Copied before the erase, which removes the entry at this index.
  engine::Ref<engine::Component> instance = pool.ActiveList[activeIndex];
  pool.ActiveList.erase(pool.ActiveList.begin() + static_cast<long>(activeIndex));
  engine::GameObject* go = instance->gameObject();
  go->SetActive(false);
  // DelayedPoolRecycle passes false, so its object waits in the free stack under whatever parent
  // it has at that moment.
  if (resetParent) go->transform()->SetParent(pool.Parent.get());
  // An instance listed twice in the stack could be handed out to two users at once.
  if (std::find(pool.FreeStack.begin(), pool.FreeStack.end(), instance) == pool.FreeStack.end())
    pool.FreeStack.push_back(instance);
}

void PoolingManager::DeletePool(const std::string& _Name) {
  auto it = m_Pools.find(_Name);
  if (it == m_Pools.end()) {
    engine::Log::Warning("No pool found for the identifier : " + _Name);
    return;
  }
  // Deleting the same name again finds a null pointer and has nothing to destroy.
  if (it->second)
    for (auto& free : it->second->FreeStack)
      if (free) engine::Object::Destroy(free->gameObject());
  // Empties the entry but keeps its key. Instances still in use lose their pool: a later
  // FreeInstance for them logs a warning and leaves them as they are.
  it->second.reset();
}

// Stays true after DeletePool, where FindPool returns null: it tells whether the name is taken,
// not whether the pool can be used.
bool PoolingManager::CheckPoolExistence(const std::string& _Name) const { return m_Pools.count(_Name) > 0; }

const PoolingManager::Pool* PoolingManager::FindPool(const std::string& _Name) const {
  auto it = m_Pools.find(_Name);
  return it == m_Pools.end() ? nullptr : it->second.get();
}

}  // namespace BaseTemplate::Managers
