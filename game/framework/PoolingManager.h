#pragma once
// Named object pools. A pool holds copies of a template (a component, or a scene object through its
// transform), made up front and kept inactive under the pool's parent; GetInstance hands one out
// activated, FreeInstance takes it back. An extensible pool grows when it runs dry, a fixed one
// refuses. Every misuse is logged and the call does nothing.
//
// A deleted pool keeps its name (its entry is emptied): the name then reports "deleted" and cannot be
// created again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/MonoSingleton.h"

namespace BaseTemplate::Managers {

class PoolingManager : public Behaviours::MonoSingleton<PoolingManager> {
  ATELIER_OBJECT(PoolingManager, engine::Component)
 public:
  struct Pool {
    engine::Ref<engine::Component> Template;
    std::vector<engine::Ref<engine::Component>> FreeStack;  // back = top
    std::vector<engine::Ref<engine::Component>> ActiveList;
    bool IsExtensible = false;
    engine::Ref<engine::Transform> Parent;
  };

  void CreatePool(const std::string& _Name, engine::Component* _Template, int _Size, bool _IsExtensible = false,
                  engine::Transform* _Parent = nullptr);
  void CreatePool(const std::string& _Name, engine::GameObject* _Template, int _Size, bool _IsExtensible = false,
                  engine::Transform* _Parent = nullptr);

  // The instance, activated; null when the pool is unknown, deleted or (fixed) exhausted.
  engine::Component* GetInstance(const std::string& _PoolName);
  template <class T>
  T* GetInstance(const std::string& _PoolName) {
    return dynamic_cast<T*>(GetInstance(_PoolName));
  }
  engine::GameObject* GetObjectInstance(const std::string& _PoolName);

  void FreeInstance(const std::string& _PoolName, engine::Component* _Instance, bool _ResetParent = true);
  void FreeInstance(const std::string& _PoolName, engine::GameObject* _Instance, bool _ResetParent = true);

  // Destroys the free instances; handed-out ones are left alone.
  void DeletePool(const std::string& _Name);
  bool CheckPoolExistence(const std::string& _Name) const;

  // For tests and the developer inspector: null when unknown or deleted.
  const Pool* FindPool(const std::string& _Name) const;

 private:
  void AddInstance(Pool& pool);
  // The pool for a free call, or null after logging why.
  Pool* PoolToFree(const std::string& name);
  void Release(Pool& pool, size_t activeIndex, bool resetParent);

  std::map<std::string, std::unique_ptr<Pool>> m_Pools;
};

}  // namespace BaseTemplate::Managers
