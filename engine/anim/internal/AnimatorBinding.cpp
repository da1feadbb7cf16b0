/*
 * Turns the properties that clips animate into numbered slots in two flat arrays, one of floats
 * and one of quaternions, and moves values between curves, poses and objects through those slots.
 * Bind comes first: it resolves each path and property, records the current value as the slot's
 * rest value and builds a list of curve reads per clip. Sample then runs one clip's list into a
 * Pose, and Write pushes complete arrays into transforms, blend shapes, component fields and
 * active flags. Slots are shared by the bound clips, so clips that move the same property meet in
 * the same slot. Once Stale returns true, a new Bind is needed before sampling again.
 */
#include "engine/anim/internal/AnimatorBinding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::anim_internal {

// The flags all become 0, but resize keeps the old values of elements that remain, so a value
// means something only where its flag is set.
void Pose::Resize(size_t floats, size_t quats) {
  f.resize(floats);
  q.resize(quats);
  fSet.assign(floats, 0);
  qSet.assign(quats, 0);
}

void Pose::ClearFlags() {
  std::fill(fSet.begin(), fSet.end(), 0);
  std::fill(qSet.begin(), qSet.end(), 0);
}

namespace {

// "x" → 0 … "w" → 3 (also r g b a); -1 otherwise.
int Axis(const std::string& s) {
  // Only one-letter names count: "xy" and the empty string both give -1.
  if (s.size() != 1) return -1;
  switch (s[0]) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}

bool StartsWith(const std::string& s, const char* prefix, std::string* rest) {
  size_t n = std::strlen(prefix);
  // A string shorter than the prefix compares as different and fails here. On failure *rest is
  // left alone, so callers can chain several tests with one variable.
  if (s.compare(0, n, prefix) != 0) return false;
  *rest = s.substr(n);
  return true;
}

}  // namespace

Binding::Binding() = default;
Binding::~Binding() = default;

// Slots, targets and clip lists go together, because the lists and targets hold indexes into the
// rest arrays.
void Binding::Clear() {
  bound_ = false;
  restF_.clear();
  restQ_.clear();
  transforms_.clear();
  shapes_.clear();
  actives_.clear();
  fields_.clear();
  clips_.clear();
}

// The slot number is the index of the rest value, so slots run from 0 without gaps and a pose of
// floatCount() floats covers them.
int Binding::AddFloat(float rest) {
  restF_.push_back(rest);
  return static_cast<int>(restF_.size()) - 1;
}

int Binding::AddQuat(Quaternion rest) {
  restQ_.push_back(rest);
  return static_cast<int>(restQ_.size()) - 1;
}

// The reference points into transforms_, so use it before the next call, which may grow the vector
// and move its elements.
Binding::TransformTarget& Binding::TargetOf(Transform* t) {
  for (TransformTarget& tt : transforms_)
    if (tt.transform.get() == t) return tt;
  transforms_.push_back({});
  transforms_.back().transform.Reset(t);
  return transforms_.back();
}

void Binding::ResolveShape(ShapeTarget& s) {
  SkinnedMeshRenderer* r = s.renderer.get();
  const Mesh* mesh = r ? r->sharedMesh() : nullptr;
  // The mesh is remembered even when the shape is not found, so Write repeats the search by name
  // only after the mesh changes.
  s.mesh = mesh;
  s.index = mesh ? mesh->GetBlendShapeIndex(s.shape) : -1;
}

int Binding::ShapeSlot(SkinnedMeshRenderer* r, const std::string& shape) {
  for (const ShapeTarget& s : shapes_)
    if (s.renderer.get() == r && s.shape == shape) return s.slot;
  ShapeTarget s;
  s.renderer.Reset(r);
  s.shape = shape;
  ResolveShape(s);
  // A shape that the mesh lacks still gets a slot, with rest 0, so that it can start moving if a
  // mesh that has it is swapped in later.
  s.slot = AddFloat(s.index >= 0 && s.index < r->blendShapeCount() ? r->GetBlendShapeWeight(s.index) : 0.0f);
  shapes_.push_back(std::move(s));
  return shapes_.back().slot;
}

int Binding::ActiveSlot(GameObject* go) {
  for (const ActiveTarget& a : actives_)
    if (a.object.get() == go) return a.slot;
  ActiveTarget a;
  a.object.Reset(go);
  a.slot = AddFloat(go->activeSelf() ? 1.0f : 0.0f);
  actives_.push_back(std::move(a));
  return actives_.back().slot;
}

int Binding::FieldSlot(Component* c, void* address, FieldKind kind) {
  // The address is part of the key, so the r and g members of one colour field get separate slots,
  // while two clips that animate r share one.
  for (const FieldTarget& f : fields_)
    if (f.component.get() == c && f.address == address) return f.slot;
  FieldTarget f;
  f.component.Reset(c);
  f.address = address;
  f.kind = kind;
  float rest = 0;
  switch (kind) {
    case FieldKind::Float: rest = *static_cast<float*>(address); break;
    case FieldKind::Int: rest = static_cast<float>(*static_cast<int*>(address)); break;
    case FieldKind::Bool: rest = *static_cast<bool*>(address) ? 1.0f : 0.0f; break;
  }
  f.slot = AddFloat(rest);
  fields_.push_back(std::move(f));
  return fields_.back().slot;
}

// False means the property is malformed or unknown, and Bind then warns. A valid property with
// nothing here to move returns true and adds no read.
bool Binding::BindCurve(Transform* target, const AnimationClipCurve& c, ClipOps& ops,
                        std::vector<std::pair<Transform*, EulerOp>>& eulers,
                        std::vector<std::pair<Transform*, QuatOp>>& quats) {
  const std::string& p = c.property;
  std::string rest;
  if (StartsWith(p, "localPosition.", &rest) || StartsWith(p, "localScale.", &rest)) {
    int axis = Axis(rest);
    if (axis < 0 || axis > 2) return false;
    // Both prefixes start with "local", so character 5 tells them apart: 'P' for position, 'S' for
    // scale.
    bool position = p[5] == 'P';
    TransformTarget& tt = TargetOf(target);
    int& slot = position ? tt.pos[axis] : tt.scale[axis];
    // -1 marks an axis without a slot. A later curve for the same axis finds the slot and keeps
    // the rest value taken first.
    if (slot < 0) {
      Vector3 v = position ? target->localPosition() : target->localScale();
      slot = AddFloat(v[axis]);
    }
    ops.floats.push_back({&c.curve, slot});
    return true;
  }
  if (StartsWith(p, "localEulerAngles.", &rest) || StartsWith(p, "localRotation.", &rest)) {
    bool euler = p[5] == 'E';
    int axis = Axis(rest);
    // The fourth axis is valid for a quaternion but not for Euler angles.
    if (axis < 0 || (euler && axis > 2)) return false;
    TransformTarget& tt = TargetOf(target);
    // Euler and quaternion curves of one transform share a rotation slot. Sample runs the
    // quaternion reads last, so they win if a clip has both.
    if (tt.rot < 0) tt.rot = AddQuat(target->localRotation());
    if (euler) {
      // The separate axis curves of one transform are gathered into a single read, since a
      // rotation can only be built from all its axes together.
      auto it = std::find_if(eulers.begin(), eulers.end(), [&](auto& e) { return e.first == target; });
      if (it == eulers.end()) {
        eulers.push_back({target, EulerOp{{nullptr, nullptr, nullptr}, target->localEulerAngles(), tt.rot}});
        it = eulers.end() - 1;
      }
      it->second.axis[axis] = &c.curve;
    } else {
      auto it = std::find_if(quats.begin(), quats.end(), [&](auto& e) { return e.first == target; });
      if (it == quats.end()) {
        quats.push_back({target, QuatOp{{nullptr, nullptr, nullptr, nullptr}, target->localRotation(), tt.rot}});
        it = quats.end() - 1;
      }
      it->second.axis[axis] = &c.curve;
    }
    return true;
  }
  if (StartsWith(p, "blendShape.", &rest)) {
    if (rest.empty()) return false;
    // A shape on an object without a skinned renderer simply has nothing to move.
    if (auto* r = target->gameObject()->GetComponent<SkinnedMeshRenderer>()) ops.floats.push_back({&c.curve, ShapeSlot(r, rest)});
    return true;
  }
  if (p == "m_IsActive") {
    ops.floats.push_back({&c.curve, ActiveSlot(target->gameObject())});
    return true;
  }
  // Type.field[.member]
  size_t dot = p.find('.');
  if (dot == std::string::npos) return false;
  const TypeInfo* type = Reflection::FindType(p.substr(0, dot));
  if (!type || !type->IsComponent()) return false;
  // "T.tint.g" splits into type T, field "tint" and member "g", which is axis 1. A further dot
  // stays in the member, which Axis then rejects.
  std::string fieldName = p.substr(dot + 1), member;
  if (size_t d2 = fieldName.find('.'); d2 != std::string::npos) {
    member = fieldName.substr(d2 + 1);
    fieldName.resize(d2);
  }
  const FieldInfo* field = type->FindField(fieldName);
  if (!field) return false;
  Kind kind = field->type->kind;
  int axis = member.empty() ? -1 : Axis(member);
  int members = kind == Kind::Vector2 ? 2 : kind == Kind::Vector3 ? 3 : (kind == Kind::Vector4 || kind == Kind::Color) ? 4 : 0;
  bool scalar = kind == Kind::Float || kind == Kind::Int || kind == Kind::Bool;
  // A scalar must have no member, and a vector or colour needs one that it has: z is axis 2, so it
  // fails on a Vector2 with 2 members. Other kinds have 0 members and fail with any name.
  if (scalar ? !member.empty() : (axis < 0 || axis >= members)) return false;
  Component* comp = nullptr;
  for (auto& owned : target->gameObject()->components())
    if (owned->GetType().IsSubclassOf(*type)) {
      comp = owned.get();
      break;
    }
  if (!comp) return true;  // nothing of that type here to move
  void* address = field->Address(type->cast(comp));
  // A vector or colour member is bound as a plain float at the field's address plus `axis` floats,
  // which relies on the members lying side by side in axis order.
  FieldKind fk = FieldKind::Float;
  if (kind == Kind::Int) fk = FieldKind::Int;
  else if (kind == Kind::Bool) fk = FieldKind::Bool;
  else if (!scalar) address = static_cast<float*>(address) + axis;
  ops.floats.push_back({&c.curve, FieldSlot(comp, address, fk)});
  return true;
}

void Binding::Bind(Transform* root, const std::vector<const AnimationClip*>& clips, const std::string& owner) {
  // Rest values are read from the objects as they are now, so a pose still applied at this point
  // becomes the new rest. RestoreRest has to come before Bind if the old rest is to be kept.
  Clear();
  bound_ = true;
  for (const AnimationClip* clip : clips) {
    ClipOps ops;
    std::vector<std::pair<Transform*, EulerOp>> eulers;
    std::vector<std::pair<Transform*, QuatOp>> quats;
    for (const AnimationClipCurve& c : clip->curves()) {
      Transform* target = c.path.empty() ? root : root->Find(c.path);
      if (!target) continue;  // rigs differ: a missing object has nothing to animate
      if (!BindCurve(target, c, ops, eulers, quats))
        Log::Warning("Animator \"" + owner + "\": clip \"" + clip->name() + "\" animates unknown property \"" +
                     c.property + "\" (ignored)");
    }
    // Copied only after the curve loop, when each read has all the axes its clip provides.
    for (auto& e : eulers) ops.eulers.push_back(e.second);
    for (auto& q : quats) ops.quats.push_back(q.second);
    clips_.push_back({clip, clip->version(), std::move(ops)});
  }
}

const ClipOps* Binding::Ops(const AnimationClip* clip) const {
  for (const BoundClip& b : clips_)
    if (b.clip == clip) return &b.ops;
  return nullptr;
}

bool Binding::Stale() const {
  // This dereferences the stored clip pointers, so the clips must outlive the binding or be
  // dropped with Clear.
  for (const BoundClip& b : clips_)
    if (b.clip->version() != b.version) return true;
  return false;
}

// `out` must already be resized to the binding's counts. Slots this clip does not animate keep
// their value and flag.
void Binding::Sample(const ClipOps& ops, float time, Pose& out) const {
  for (const FloatOp& op : ops.floats) {
    out.f[op.slot] = op.curve->Evaluate(time);
    out.fSet[op.slot] = 1;
  }
  for (const EulerOp& op : ops.eulers) {
    // Axes without a curve stay at rest: with rest (10, 0, 0) and only y animated to 90, the
    // rotation is built from (10, 90, 0).
    Vector3 e = op.rest;
    for (int i = 0; i < 3; ++i)
      if (op.axis[i]) e[i] = op.axis[i]->Evaluate(time);
    out.q[op.slot] = Quaternion::Euler(e);
    out.qSet[op.slot] = 1;
  }
  for (const QuatOp& op : ops.quats) {
    Quaternion q = op.rest;
    float* m[4] = {&q.x, &q.y, &q.z, &q.w};
    for (int i = 0; i < 4; ++i)
      if (op.axis[i]) *m[i] = op.axis[i]->Evaluate(time);
    // The components are evaluated separately and can lose unit length: (0, 0.5, 0, 0.5) has
    // length about 0.707 and is scaled back to 1.
    out.q[op.slot] = q.normalized();
    out.qSet[op.slot] = 1;
  }
}

void Binding::Write(const std::vector<float>& f, const std::vector<Quaternion>& q) {
  // Unchanged values are not written again: a skinned mesh rebakes only when a weight really moves.
  for (TransformTarget& tt : transforms_) {
    Transform* t = tt.transform.get();
    if (!t) continue;
    if (tt.pos[0] >= 0 || tt.pos[1] >= 0 || tt.pos[2] >= 0) {
      // v starts as the current value, so axes without a slot keep what other code has set.
      Vector3 old = t->localPosition(), v = old;
      for (int i = 0; i < 3; ++i)
        if (tt.pos[i] >= 0) v[i] = f[tt.pos[i]];
      if (v.x != old.x || v.y != old.y || v.z != old.z) t->SetLocalPosition(v);
    }
    if (tt.rot >= 0) {
      Quaternion old = t->localRotation(), v = q[tt.rot];
      if (v.x != old.x || v.y != old.y || v.z != old.z || v.w != old.w) t->SetLocalRotation(v);
    }
    if (tt.scale[0] >= 0 || tt.scale[1] >= 0 || tt.scale[2] >= 0) {
      Vector3 old = t->localScale(), v = old;
      for (int i = 0; i < 3; ++i)
        if (tt.scale[i] >= 0) v[i] = f[tt.scale[i]];
      if (v.x != old.x || v.y != old.y || v.z != old.z) t->SetLocalScale(v);
    }
  }
  for (ShapeTarget& s : shapes_) {
    SkinnedMeshRenderer* r = s.renderer.get();
    if (!r) continue;
    if (r->sharedMesh() != s.mesh) ResolveShape(s);  // the mesh was swapped: find the shape by name again
    // The shape may be absent from the current mesh, or the renderer may hold fewer weights than
    // the index needs.
    if (s.index < 0 || s.index >= r->blendShapeCount()) continue;
    float v = f[s.slot];
    if (r->GetBlendShapeWeight(s.index) != v) r->SetBlendShapeWeight(s.index, v);
  }
  for (FieldTarget& ft : fields_) {
    if (!ft.component.get()) continue;
    float v = f[ft.slot];
    switch (ft.kind) {
      // Fields are stored straight into the component's memory on each call, with no setter and no
      // comparison.
      case FieldKind::Float: *static_cast<float*>(ft.address) = v; break;
      // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
      case FieldKind::Int: *static_cast<int*>(ft.address) = static_cast<int>(std::lround(v)); break;
      case FieldKind::Bool: *static_cast<bool*>(ft.address) = v >= 0.5f; break;
    }
  }
  // Activation last: it runs other components' OnEnable / OnDisable.
  for (size_t i = 0; i < actives_.size(); ++i) {
    // Going by index and reading the size each round lets the loop end properly if a callback run
    // by SetActive empties actives_.
    GameObject* go = actives_[i].object.get();
    if (!go) continue;
    // Activity is stored as 1 or 0, so a curve rising from 0 to 1 switches the object on when it
    // reaches 0.5.
    bool on = f[actives_[i].slot] >= 0.5f;
    if (go->activeSelf() != on) go->SetActive(on);
  }
}

}  // namespace engine::anim_internal
