#pragma once
// GameObject: a node of a scene. It owns its Transform (which owns the child objects) and its
// components; activation follows the hierarchy (activeSelf, activeInHierarchy).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class Scene;
template <class T>
class Ref;

class GameObject : public Object {
  ATELIER_OBJECT(GameObject, Object)
 public:
  // Creates an active object at the root of the active scene.
  static GameObject* Create(const std::string& name = "GameObject");
  // Creates an object under a parent (or at the root of `scene` when parent is null).
  static GameObject* Create(const std::string& name, Transform* parent);
  static GameObject* CreateInScene(const std::string& name, Scene* scene);

  GameObject();
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  // Null (with an error) on an object that is being destroyed.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponentInstance(std::make_unique<T>()));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* AddComponentInstance(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](GameObject* go) {
      found = go->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](GameObject* go) {
      for (T* t : go->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Hierarchy shortcuts (the Transform holds the hierarchy).
  int ChildCount() const;
  GameObject* ChildAt(int index) const;
  GameObject* ParentObject() const;

  // Pre-order walk of this object and its descendants; the visitor returns false to stop.
  // Inactive subtrees are skipped unless includeInactive.
  template <class F>
  bool Walk(bool includeInactive, F&& visit) const;

  // Replaces the transform with a subclass (a UI rect transform), keeping pose, parent and children.
  template <class T>
  T* ReplaceTransform() {
    auto t = std::make_unique<T>();
    T* raw = t.get();
    SwapTransform(std::move(t));
    return raw;
  }

  // The same by reflected type (scene files name the transform type); null when `type` is not a Transform.
  Transform* ReplaceTransform(const TypeInfo& type);

  // Finds an active object by name in the loaded scenes and the surviving objects, in hierarchy
  // order. A name with '/' is a path of names ("Canvas/Panel/Title"); a leading '/' anchors it at a root.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);

 private:
  friend class Component;
  friend class Transform;
  friend class Engine;
  friend class Scene;
  void SwapTransform(std::unique_ptr<Transform> t);
  void RemoveComponent(Component* c);
  void UpdateActiveInHierarchy(bool parentActive);
  void SettleActive(bool parentActive, std::vector<Ref<GameObject>>& changed);

  Transform* transform_ = nullptr;  // also components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;  // for roots; children ask their root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // kept up to date even while awakening waits
  bool awakePending_ = true;  // created while awakening was suspended: no callbacks yet
  int layer_ = 0;
  std::string tag_ = "Untagged";
};

}  // namespace engine

namespace engine {

template <class F>
bool GameObject::Walk(bool includeInactive, F&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(const_cast<GameObject*>(this))) return false;
  int n = ChildCount();
  for (int i = 0; i < n; ++i)
    if (!ChildAt(i)->Walk(includeInactive, visit)) return false;
  return true;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->ParentObject())
    if (go->activeInHierarchy())
      if (T* c = go->GetComponent<T>()) return c;
  return nullptr;
}

inline bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
