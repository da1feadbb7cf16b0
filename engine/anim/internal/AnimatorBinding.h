#pragma once
// What an animator's clips animate, resolved against its hierarchy: one slot per animated value
// (floats; rotations as quaternions), the rest value of each slot (its value when bound), and per
// clip the list of curve reads that fill a pose. Writing a pose sets every bound value, so a value
// that the playing states do not animate goes back to its rest value.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace engine::anim_internal {

struct Pose {
  std::vector<float> f;
  std::vector<Quaternion> q;
  std::vector<std::uint8_t> fSet, qSet;  // animated by what was sampled into this pose

  void Resize(size_t floats, size_t quats);
  void ClearFlags();
};

struct FloatOp {
  const AnimationCurve* curve;
  int slot;
};
struct EulerOp {
  const AnimationCurve* axis[3];
  Vector3 rest;
  int slot;
};
struct QuatOp {
  const AnimationCurve* axis[4];
  Quaternion rest;
  int slot;
};
struct ClipOps {
  std::vector<FloatOp> floats;
  std::vector<EulerOp> eulers;
  std::vector<QuatOp> quats;
};

class Binding {
 public:
  Binding();
  ~Binding();
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  // Resolves the clips' curves under `root`; `owner` names the animator in warnings.
  void Bind(Transform* root, const std::vector<const AnimationClip*>& clips, const std::string& owner);
  void Clear();
  bool bound() const { return bound_; }
  // A bound clip's curves changed since (the curve reads point into them).
  bool Stale() const;

  // Null for a clip that was not bound.
  const ClipOps* Ops(const AnimationClip* clip) const;
  void Sample(const ClipOps& ops, float time, Pose& out) const;

  size_t floatCount() const { return restF_.size(); }
  size_t quatCount() const { return restQ_.size(); }
  const std::vector<float>& restFloats() const { return restF_; }
  const std::vector<Quaternion>& restQuats() const { return restQ_; }

  // Sets every bound value (those whose object is gone are skipped).
  void Write(const std::vector<float>& f, const std::vector<Quaternion>& q);
  void RestoreRest() { Write(restF_, restQ_); }

 private:
  struct TransformTarget {
    Ref<Transform> transform;
    int pos[3] = {-1, -1, -1};
    int scale[3] = {-1, -1, -1};
    int rot = -1;
  };
  struct ShapeTarget {
    Ref<SkinnedMeshRenderer> renderer;
    std::string shape;
    const void* mesh = nullptr;  // the mesh `index` was looked up in
    int index = -1;
    int slot = -1;
  };
  struct ActiveTarget {
    Ref<GameObject> object;
    int slot = -1;
  };
  enum class FieldKind : std::uint8_t { Float, Int, Bool };
  struct FieldTarget {
    Ref<Component> component;
    void* address = nullptr;  // inside the component
    FieldKind kind = FieldKind::Float;
    int slot = -1;
  };

  int AddFloat(float rest);
  int AddQuat(Quaternion rest);
  TransformTarget& TargetOf(Transform* t);
  // Adds the curve to `ops`; false when the property is not one an animator knows.
  bool BindCurve(Transform* target, const AnimationClipCurve& c, ClipOps& ops,
                 std::vector<std::pair<Transform*, EulerOp>>& eulers, std::vector<std::pair<Transform*, QuatOp>>& quats);
  int ShapeSlot(SkinnedMeshRenderer* r, const std::string& shape);
  int ActiveSlot(GameObject* go);
  int FieldSlot(Component* c, void* address, FieldKind kind);
  void ResolveShape(ShapeTarget& s);

  bool bound_ = false;
  std::vector<float> restF_;
  std::vector<Quaternion> restQ_;
  std::vector<TransformTarget> transforms_;
  std::vector<ShapeTarget> shapes_;
  std::vector<ActiveTarget> actives_;
  std::vector<FieldTarget> fields_;
  struct BoundClip {
    const AnimationClip* clip;
    unsigned version;
    ClipOps ops;
  };
  std::vector<BoundClip> clips_;
};

}  // namespace engine::anim_internal
