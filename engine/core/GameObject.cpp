#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

ATELIER_REFLECT(GameObject) {}

GameObject::GameObject() {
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
  raw->awakePending_ = e.awakeSuspended() || parent->gameObject()->awakePending_;
  raw->transform()->AttachTo(parent, std::move(go));
  if (!raw->awakePending_) {
    raw->activeInHierarchy_ = raw->activeSelf_ && parent->gameObject()->activeInHierarchy();
    if (raw->activeInHierarchy_) e.DeliverActivation(raw);
  }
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
  if (!raw->awakePending_) {
    raw->activeInHierarchy_ = raw->activeSelf_;
    if (raw->activeInHierarchy_) e.DeliverActivation(raw);
  }
  return raw;
}

Scene* GameObject::scene() const {
  const GameObject* go = this;
  while (go->transform_->parent()) go = go->transform_->parent()->gameObject();
  return go->scene_;
}

int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::ChildAt(int index) const { return transform_->GetChild(index)->gameObject(); }
GameObject* GameObject::ParentObject() const { return transform_->parent() ? transform_->parent()->gameObject() : nullptr; }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (awakePending_) return;
  bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
  UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  // First settle the flags of the whole subtree, then deliver the callbacks in pre-order.
  std::vector<Ref<GameObject>> changed;
  std::function<void(GameObject*, bool)> settle = [&](GameObject* go, bool pa) {
    if (go->awakePending_) return;
    bool now = pa && go->activeSelf_;
    if (now != go->activeInHierarchy_) {
      go->activeInHierarchy_ = now;
      changed.emplace_back(go);
    }
    for (auto& child : go->transform_->children_) settle(child.get(), now);
  };
  settle(this, parentActive);
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  for (auto& ref : changed) {
    GameObject* go = ref.get();
    if (!go) continue;
    if (go->activeInHierarchy_) e->DeliverActivation(go);
    else e->DeliverDeactivation(go);
  }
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
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine& e = Engine::Current();
  e.RegisterComponent(raw);
  if (!awakePending_ && activeInHierarchy_) e.DeliverActivation(this);
  return raw;
}

void GameObject::RemoveComponent(Component* c) {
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
  for (auto& child : t->children_) child->transform_->parent_ = t.get();
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  Transform* raw = t.get();
  transform_ = raw;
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
  if (&type == &transform_->GetType()) return transform_;
  std::unique_ptr<Object> o = type.create();
  auto* t = static_cast<Transform*>(o.release());
  SwapTransform(std::unique_ptr<Transform>(t));
  return t;
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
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
