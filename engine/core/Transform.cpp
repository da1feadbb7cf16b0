/*
 * Keeps the object tree and converts between local and world space. Each parent owns its children
 * through unique_ptr, and a scene owns its roots, so moving an object means taking its pointer out
 * of one list with Detach and putting it into another with AttachTo. Only local position, rotation
 * and scale are stored; world values are worked out by walking up the parents on each call, and
 * world setters convert back to local before storing.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace engine {

ATELIER_REFLECT(Transform) {}

Transform::Transform() = default;
Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform.GetChild: index " + std::to_string(index) + " out of range on \"" +
               (gameObject() ? gameObject()->name() : std::string("?")) + "\"");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)]->transform();
}

// Hands ownership to the caller, so dropping the result destroys the object. parent_ and scene_
// keep their old values until the object is attached again. Returns null when no list holds the
// object.
std::unique_ptr<GameObject> Transform::Detach() {
  GameObject* self = gameObject();
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) list = &parent_->children_;
  else if (self->scene_) list = &self->scene_->roots_;
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it)
    if (it->get() == self) {
      // Moved out first, so that erase removes an empty slot and does not destroy the object.
      std::unique_ptr<GameObject> out = std::move(*it);
      list->erase(it);
      return out;
    }
  return nullptr;
}

// An index below zero or past the end appends. Without a parent, the object's scene_ must already
// be set, since the root list is reached through it.
void Transform::AttachTo(Transform* parent, std::unique_ptr<GameObject> self, int index) {
  GameObject* go = self.get();
  parent_ = parent;
  std::vector<std::unique_ptr<GameObject>>& list = parent ? parent->children_ : go->scene_->roots_;
  // Only roots carry a scene pointer of their own.
  if (parent) go->scene_ = nullptr;
  if (index < 0 || index > static_cast<int>(list.size())) list.push_back(std::move(self));
  else list.insert(list.begin() + index, std::move(self));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  GameObject* self = gameObject();
  if (self->destroying_ || (newParent && newParent->gameObject()->destroying_)) {
    Log::Error("Transform.SetParent: \"" + self->name() + "\" cannot be moved while it or its new parent is being destroyed");
    return;
  }
  // IsChildOf also counts the transform itself, so this rejects self-parenting as well. A cycle
  // would make the upward walks endless and leave the objects owning each other.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Transform.SetParent: \"" + self->name() + "\" cannot become a child of its own descendant \"" +
               newParent->gameObject()->name() + "\"");
    return;
  }
  // World values depend on the parent chain, so they are read before the move changes it.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Scene* scene = self->scene();
  std::unique_ptr<GameObject> owned = Detach();
  if (!owned) return;
  // A former child has a null scene_, and AttachTo needs it to find the root list.
  if (!newParent) self->scene_ = scene;
  AttachTo(newParent, std::move(owned));
  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(wp);
      localRotation_ = (Quaternion::Inverse(newParent->rotation()) * wr).normalized();
      Vector3 ps = newParent->lossyScale();
      // Per axis, a world scale of 6 under a parent scale of 2 gives a local scale of 3. A parent
      // axis of zero gives 0 to avoid the division.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  Changed();
  // A root has no parent that could switch it off, so it counts as having an active one.
  bool parentActive = !newParent || newParent->gameObject()->activeInHierarchy();
  self->UpdateActiveInHierarchy(parentActive);
}

int Transform::GetSiblingIndex() const {
  const GameObject* self = gameObject();
  const std::vector<std::unique_ptr<GameObject>>* list =
      parent_ ? &parent_->children_ : (self->scene_ ? &self->scene_->roots_ : nullptr);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  std::vector<std::unique_ptr<GameObject>>* list =
      parent_ ? &parent_->children_ : (self->scene_ ? &self->scene_->roots_ : nullptr);
  if (!list) return;
  int n = static_cast<int>(list->size());
  // Out-of-range requests go to the nearest end instead of failing.
  index = std::clamp(index, 0, n - 1);
  int cur = GetSiblingIndex();
  if (cur == index) return;
  std::unique_ptr<GameObject> owned = std::move((*list)[static_cast<size_t>(cur)]);
  list->erase(list->begin() + cur);
  // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C D,
  // then gives B C A D.
  list->insert(list->begin() + index, std::move(owned));
  Changed();
}

// The huge index is clamped to the last slot.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Walks one name per level: for "Arm/Hand" it looks up "Arm" among the children, then continues
// from offset 4 with "Hand". The first child with a matching name is taken, with no return to a
// later sibling of the same name if the rest of the path fails.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (auto& child : cur->children_)
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    if (!next) return nullptr;
    if (slash == std::string::npos) return const_cast<Transform*>(next);
    cur = next;
    start = slash + 1;
  }
  return nullptr;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

Quaternion Transform::rotation() const { return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_; }

void Transform::SetRotation(Quaternion q) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
  Changed();
}

// Multiplies scales axis by axis up the chain and ignores the rotations between levels, so it is
// approximate when a rotated child sits under a non-uniform scale.
Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  if (worldSpace) SetPosition(position() + delta);
  else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulers, bool worldSpace) {
  Quaternion r = Quaternion::Euler(eulers);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  Vector3 p = position();
  // Turns the offset from the pivot, then adds the pivot back: 180 degrees about y around (1,0,0)
  // takes (3,0,0) to (-1,0,0).
  SetPosition(point + q * (p - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

}  // namespace engine
