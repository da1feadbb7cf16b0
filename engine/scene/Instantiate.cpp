/*
 * Copies a GameObject subtree in passes: take a snapshot of the tree, create every object and
 * component, copy the reflected fields, then point references inside the subtree at the copies.
 * CopyNode fills an ObjectMap from original to copy, which the last pass reads and which
 * CopyOfComponent uses to find its result. CloneTree keeps awakening suspended while it works.
 * InstantiateTree checks the arguments, sets the final pose and only then awakens the copy, unless
 * an outer build still holds awakening back.
 */
#include "engine/scene/Instantiate.h"

#include <typeinfo>  // Required for: typeid (a reflected type must be the object's own)
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/internal/Clone.h"

namespace engine {
namespace scene_internal {

namespace {

// The original subtree, taken before anything is created: a copy placed under its own original
// must not be copied again.
struct Node {
  // Not owned; the snapshot lives only as long as one CloneTree call.
  GameObject* source;
  std::vector<Node> children;
};

Node Snapshot(GameObject* go) {
  Node n{go, {}};
  int count = go->ChildCount();
  n.children.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) n.children.push_back(Snapshot(go->ChildAt(i)));
  return n;
}

// A fresh instance of the object's exact class, or null when its reflection is not its own (a
// class without ATELIER_OBJECT would silently come back as its base).
std::unique_ptr<Object> Recreate(const Object& original) {
  const TypeInfo& type = original.GetType();
  if (!type.create) return nullptr;
  std::unique_ptr<Object> o = type.create();
  if (typeid(*o) != typeid(original)) return nullptr;
  return o;
}

using Pairs = std::vector<std::pair<Component*, Component*>>;

// `scene` matters only for a root without a parent; children are created under their copied parent
// and pass null. `pairs` collects what still needs its fields copied.
GameObject* CopyNode(const Node& node, Transform* parent, Scene* scene, Pairs& pairs, ObjectMap& map) {
  GameObject* src = node.source;
  GameObject* dst = parent ? GameObject::Create(src->name(), parent) : GameObject::CreateInScene(src->name(), scene);
  Transform* st = src->transform();
  if (&st->GetType() != &Transform::StaticType()) {
    // The probe is thrown away. It only proves that the type can be created and is the object's
    // own before ReplaceTransform is given that type.
    std::unique_ptr<Object> probe = Recreate(*st);
    if (probe) dst->ReplaceTransform(st->GetType());
    else Log::Error("Instantiate: the transform of \"" + src->name() + "\" cannot be re-created from its type \"" +
                    st->GetType().name + "\"; the copy has a plain Transform");
  }
  // Fetched after the possible replacement, because an earlier pointer would refer to the old
  // transform.
  Transform* dt = dst->transform();
  dt->SetLocalPosition(st->localPosition());
  dt->SetLocalRotation(st->localRotation());
  dt->SetLocalScale(st->localScale());
  map[src] = dst;
  map[st] = dt;
  // After a fallback to a plain Transform the types differ, and copying the source type's fields
  // would write to members the copy does not have.
  if (&dt->GetType() == &st->GetType()) pairs.emplace_back(st, dt);
  dst->SetActive(src->activeSelf());
  dst->SetLayer(src->layer());
  dst->SetTag(src->tag());
  const auto& comps = src->components();
  // Starts at 1 because entry 0 is the transform, which was handled above.
  for (size_t i = 1; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    std::unique_ptr<Object> o = Recreate(*c);
    if (!o) {
      Log::Error("Instantiate: component \"" + c->GetType().name + "\" of \"" + src->name() +
                 "\" cannot be re-created from its reflected type (give the class ATELIER_OBJECT and ATELIER_REFLECT "
                 "and a default constructor); the copy goes without it");
      continue;
    }
    // The cast holds because Recreate has compared the exact class with that of a component.
    // Releasing the pointer moves ownership to the new object.
    Component* nc = dst->AddComponentInstance(std::unique_ptr<Component>(static_cast<Component*>(o.release())));
    nc->SetEnabled(c->enabled());
    map[c] = nc;
    pairs.emplace_back(c, nc);
  }
  // The parent is the new transform, so the copies get the shape of the snapshot, not of the tree
  // as it may be by now.
  for (const Node& child : node.children) CopyNode(child, dt, nullptr, pairs, map);
  return dst;
}

// Changes references in place, going down through records and lists. Null and targets missing from
// the map stay as they are, which keeps references to objects outside the subtree.
void RemapValue(const TypeDesc& type, void* value, const ObjectMap& map) {
  switch (type.kind) {
    case Kind::Ref: {
      Object* target = type.getRef(value);
      if (!target) return;
      auto it = map.find(target);
      if (it != map.end()) type.setRef(value, it->second);
      return;
    }
    case Kind::Record:
      for (const FieldInfo& f : type.fields)
        if (MayHoldRefs(*f.type)) RemapValue(*f.type, f.Address(value), map);
      return;
    case Kind::List: {
      // Judged once from the element type, so a long list of plain numbers is not walked.
      if (!MayHoldRefs(*type.element)) return;
      size_t n = type.listSize(value);
      for (size_t i = 0; i < n; ++i) RemapValue(*type.element, type.listAt(value, i), map);
      return;
    }
    default: return;
  }
}

}  // namespace

// Answers from the type alone, without a value: a list of numbers gives false, a record holding a
// list of references gives true.
bool MayHoldRefs(const TypeDesc& type) {
  switch (type.kind) {
    case Kind::Ref: return true;
    case Kind::List: return MayHoldRefs(*type.element);
    case Kind::Record:
      for (const FieldInfo& f : type.fields)
        if (MayHoldRefs(*f.type)) return true;
      return false;
    default: return false;
  }
}

void RemapRefs(Object* object, const ObjectMap& map) {
  const TypeInfo& type = object->GetType();
  // Field addresses are counted from the concrete class, so the Object pointer has to be cast to
  // it first.
  void* self = type.cast(object);
  if (!self) return;
  for (const FieldInfo& f : type.fields)
    if (MayHoldRefs(*f.type)) RemapValue(*f.type, f.Address(self), map);
}

GameObject* CloneTree(GameObject* original, const CloneOptions& options, ObjectMap* map) {
  Engine& e = Engine::Current();
  // Without this, components could awaken as they are added, before their fields are filled in. It
  // must be paired with the ResumeAwake below.
  e.SuspendAwake();
  Node tree = Snapshot(original);
  Pairs pairs;
  GameObject* root = CopyNode(tree, options.parent, options.scene, pairs, *map);
  if (options.cloneSuffix) root->SetName(original->name() + "(Clone)");
  if (options.worldPose) {
    Transform* st = original->transform();
    Transform* rt = root->transform();
    rt->SetPosition(st->position());
    rt->SetRotation(st->rotation());
    // A root has no parent to scale it, so its local scale takes over the world scale: an original
    // of scale 2 under a parent of scale 3 gives a copy of scale 6.
    if (!options.parent) rt->SetLocalScale(st->lossyScale());
  }
  // Fields after every copy exists, so the remap sees the whole subtree.
  for (auto& [src, dst] : pairs) Reflection::CopyFields(src->GetType(), dst, src);
  // Needs its own loop after the copying: the copied fields still hold the originals' references,
  // and copying later would overwrite the corrected ones.
  for (auto& [src, dst] : pairs) RemapRefs(dst, *map);
  e.ResumeAwake();
  return root;
}

}  // namespace scene_internal

namespace {

GameObject* InstantiateTree(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                            scene_internal::ObjectMap* map) {
  if (!IsAlive(original)) {
    Log::Error("Instantiate: the object to copy is null or destroyed");
    return nullptr;
  }
  if (parent && !IsAlive(parent)) {
    Log::Error("Instantiate: the parent for the copy of \"" + original->name() + "\" is destroyed");
    return nullptr;
  }
  scene_internal::CloneOptions options;
  options.parent = parent;
  // Under a parent the local pose set by CopyNode stands; otherwise the world pose is carried
  // over.
  options.worldPose = parent == nullptr;
  GameObject* copy = scene_internal::CloneTree(original, options, map);
  // The pose is set before awakening, so Awake code already sees the object in its place.
  if (position) copy->transform()->SetPosition(*position);
  if (rotation) copy->transform()->SetRotation(*rotation);
  Engine& e = Engine::Current();
  if (!e.awakeSuspended()) e.AwakeTree(copy);
  return copy;
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
  scene_internal::ObjectMap map;
  return InstantiateTree(original, parent, nullptr, nullptr, &map);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  scene_internal::ObjectMap map;
  return InstantiateTree(original, parent, &position, &rotation, &map);
}

namespace detail {

Component* CopyOfComponent(Component* original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  if (!IsAlive(original) || !original->gameObject()) {
    Log::Error("Instantiate: the component to copy is null or destroyed");
    return nullptr;
  }
  scene_internal::ObjectMap map;
  GameObject* copy = InstantiateTree(original->gameObject(), parent, position, rotation, &map);
  if (!copy) return nullptr;
  // The map has no entry when the component could not be re-created.
  auto it = map.find(original);
  // Its own Awake may have removed it again.
  return it != map.end() && IsAlive(it->second) ? static_cast<Component*>(it->second) : nullptr;
}

}  // namespace detail
}  // namespace engine
