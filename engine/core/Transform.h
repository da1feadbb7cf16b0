#pragma once
// Transform: position, rotation and scale of a game object relative to its parent, and the
// hierarchy (parent, ordered children, sibling index). A transform owns its child objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform : public Component {
  ATELIER_OBJECT(Transform, Component)
 public:
  Transform();
  ~Transform() override;

  // Hierarchy
  Transform* parent() const { return parent_; }
  // Moves under `parent` (null: root of this object's scene). With worldPositionStays the world
  // pose is kept, else the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;  // true for itself too
  // Child by name, or a path "a/b/c" of names.
  Transform* Find(const std::string& path) const;

  // Local pose
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; Changed(); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); Changed(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; Changed(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World pose
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 eulers, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 target, Vector3 up = Vector3::up());

  // Bumped on every pose change of this transform (not of its parents).
  unsigned version() const { return version_; }

 protected:
  // Rect transforms recompute their layout when the pose changes.
  virtual void Changed() { ++version_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  std::unique_ptr<GameObject> Detach();  // out of its container (parent or scene)
  void AttachTo(Transform* parent, std::unique_ptr<GameObject> self, int index = -1);

  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  unsigned version_ = 0;
};

}  // namespace engine
