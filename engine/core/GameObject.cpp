/*
 * Builds the object tree, switches its parts on and off, changes components and looks objects up
 * by name, path or tag. An object is owned by a scene's root list or by its parent's transform,
 * and owns its components, with the transform in slot 0. Creation, activation and component
 * additions bring the object's own state up to date before they ask the current engine to deliver
 * callbacks. Objects with awakePending_ set get their flags but no callbacks here; the searches
 * return active objects only.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

ATELIER_REFLECT(GameObject) {}

GameObject::GameObject() {
  // The transform goes straight into slot 0, because AddComponentInstance refuses transforms;
  // RemoveComponent and SwapTransform rely on that slot.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children go first, then our components (the transform last, it owns nothing by then).
  if (transform_) transform_->children_.clear();
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

GameObject* GameObject::Create(const std::string& name) { return CreateInScene(name, nullptr); }

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  if (!parent) return CreateInScene(name, nullptr);
  Engine& e = Engine::Current();
  auto go = std::make_unique<GameObject>();
  GameObject* raw = go.get();
  raw->SetName(name);
  GameObject* parentObject = parent->gameObject();
  // A child of a waiting parent waits too, even when awakening is no longer suspended, so it is
  // not activated ahead of its parent.
  raw->awakePending_ = e.awakeSuspended() || parentObject->awakePending_;
  raw->transform()->AttachTo(parent, std::move(go));
  raw->activeInHierarchy_ = raw->activeSelf_ && parentObject->activeInHierarchy();
  // Comes last, so that callbacks run on an object already in the tree with its flags settled.
  if (!raw->awakePending_ && raw->activeInHierarchy_) e.DeliverActivation(raw);
  return raw;
}

GameObject* GameObject::CreateInScene(const std::string& name, Scene* scene) {
  Engine& e = Engine::Current();
  if (!scene) scene = e.activeScene();
  if (!scene) scene = e.CreateScene("Untitled");
  auto go = std::make_unique<GameObject>();
  GameObject* raw = go.get();
  raw->SetName(name);
  raw->scene_ = scene;
  raw->awakePending_ = e.awakeSuspended();
  scene->roots_.push_back(std::move(go));
  raw->activeInHierarchy_ = raw->activeSelf_;
  if (!raw->awakePending_ && raw->activeInHierarchy_) e.DeliverActivation(raw);
  return raw;
}

Scene* GameObject::scene() const {
  const GameObject* go = this;
  while (go->transform_->parent()) go = go->transform_->parent()->gameObject();
  // Only the root's scene_ counts: creating an object under a parent does not set its own.
  return go->scene_;
}

int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::ChildAt(int index) const {
  Transform* t = transform_->GetChild(index);
  return t ? t->gameObject() : nullptr;
}
GameObject* GameObject::ParentObject() const { return transform_->parent() ? transform_->parent()->gameObject() : nullptr; }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // An object being destroyed keeps the new flag but passes nothing on to its subtree.
  if (destroying_) return;
  bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
  UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  // First settle the flags of the whole subtree, then deliver the callbacks in pre-order. Objects
  // still waiting to be awoken get their flags only; their callbacks come with the awakening.
  std::vector<Ref<GameObject>> changed;
  SettleActive(parentActive, changed);
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  for (auto& ref : changed) {
    GameObject* go = ref.get();
    // An earlier callback may have destroyed or toggled this object, so the reference is checked
    // and the flag is read now, not as it was when listed.
    if (!go || go->destroying_) continue;
    if (go->activeInHierarchy_) e->DeliverActivation(go);
    else e->DeliverDeactivation(go);
  }
}

// Parents are listed before their children. Switching off a root with child A on and child B off
// takes the root and A from true to false and lists both; B was false already and is not listed.
void GameObject::SettleActive(bool parentActive, std::vector<Ref<GameObject>>& changed) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (!awakePending_) changed.emplace_back(this);
  }
  for (auto& child : transform_->children_) child->SettleActive(now, changed);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.IsComponent() || !type.create) {
    Log::Error("AddComponent: \"" + type.name + "\" is not a component that can be created");
    return nullptr;
  }
  std::unique_ptr<Object> o = type.create();
  auto* c = static_cast<Component*>(o.release());
  return AddComponentInstance(std::unique_ptr<Component>(c));
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  if (destroying_ || !IsAlive(this)) {
    Log::Error("AddComponent: \"" + name() + "\" is being destroyed; the component is not added");
    return nullptr;
  }
  if (dynamic_cast<Transform*>(c.get())) {
    Log::Error("AddComponent: \"" + name() + "\" already has its Transform; use ReplaceTransform to change its kind");
    return nullptr;
  }
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine& e = Engine::Current();
  e.RegisterComponent(raw);
  if (!awakePending_ && activeInHierarchy_) e.DeliverActivation(this);
  return raw;
}

void GameObject::RemoveComponent(Component* c) {
  // Starts at 1 so the transform cannot be removed; a pointer that is not found changes nothing.
  for (size_t i = 1; i < components_.size(); ++i)
    if (components_[i].get() == c) {
      components_.erase(components_.begin() + static_cast<long>(i));
      return;
    }
}

void GameObject::SwapTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->gameObject_ = this;
  t->parent_ = old->parent_;
  t->children_ = std::move(old->children_);
  // Each child points back at its parent transform and would otherwise keep the address of the old
  // one, which is freed below.
  for (auto& child : t->children_) child->transform_->parent_ = t.get();
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  Transform* raw = t.get();
  transform_ = raw;
  // The old transform is unregistered and marked dead while it still exists, as filling slot 0
  // destroys it.
  Engine::Current().UnregisterComponent(old);
  old->MarkDead();
  components_[0] = std::move(t);
  Engine::Current().RegisterComponent(raw);
  raw->Changed();
}

Transform* GameObject::ReplaceTransform(const TypeInfo& type) {
  if (!type.IsSubclassOf(Transform::StaticType()) || !type.create) {
    Log::Error("\"" + type.name + "\" is not a transform type");
    return nullptr;
  }
  // With the same type the existing transform stays, and so do pointers to it.
  if (&type == &transform_->GetType()) return transform_;
  std::unique_ptr<Object> o = type.create();
  auto* t = static_cast<Transform*>(o.release());
  SwapTransform(std::unique_ptr<Transform>(t));
  return t;
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  if (name.find('/') != std::string::npos) {
    // A path: the first name is a root when anchored, else any active object; the rest are children.
    bool anchored = name[0] == '/';
    // "/A/B/C" gives path "A/B/C", head "A" and rest "B/C"; "A/" leaves rest empty and finds A
    // itself.
    std::string path = anchored ? name.substr(1) : name;
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    auto tryFrom = [&](GameObject* go) {
      if (!go->activeInHierarchy() || go->name() != head) return false;
      if (rest.empty()) {
        found = go;
        return true;
      }
      Transform* t = go->transform()->Find(rest);
      // An inactive target does not count, so the search goes on with the next candidate.
      if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
      return found != nullptr;
    };
    Engine::Current().ForEachRoot([&](GameObject* root) {
      // The callback cannot end ForEachRoot, so the remaining roots are passed over once something
      // is found.
      if (found) return;
      if (anchored) {
        tryFrom(root);
        return;
      }
      root->Walk(false, [&](GameObject* go) { return !tryFrom(go); });
    });
    return found;
  }
  Engine::Current().ForEachRoot([&](GameObject* root) {
    if (found) return;
    root->Walk(false, [&](GameObject* go) {
      if (go->name() == name) {
        found = go;
        return false;
      }
      return true;
    });
  });
  return found;
}

// Gives the first active object whose tag matches exactly, or null.
GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  Engine::Current().ForEachRoot([&](GameObject* root) {
    if (found) return;
    root->Walk(false, [&](GameObject* go) {
      if (go->tag() == tag) {
        found = go;
        return false;
      }
      return true;
    });
  });
  return found;
}

}  // namespace engine
