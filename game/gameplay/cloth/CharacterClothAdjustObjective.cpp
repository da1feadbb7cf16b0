/*
 * Turns a finger drag into a progress value along the line from S to E, and turns that progress
 * into ring position, blend shape weights and events. SetupCamera must run first: it builds the
 * ring and target, has SetupWorldPosition find S and E, and sets _active, without which the drag
 * calls return early. A drag then runs StartBlendModification, UpdateBlend per move and
 * ValidateBlend on release, which judges the result from the mesh weights and from _currentBlend.
 * Update eases the ring back after an over-pull, working from the unclamped progress that the last
 * UpdateBlend left behind.
 */
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"  // Approximately, Clamp
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/services/HapticManager.h"

using engine::Color;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Registers the designer fields; run-time state such as _currentBlend, _anchor and _active stays
// out and is rebuilt by Start and SetupCamera.
ATELIER_REFLECT(CharacterClothAdjustObjective) {
  using O = CharacterClothAdjustObjective;
  b.Field("_renderer", &O::_renderer)
      .Field("_additionalRenderer", &O::_additionalRenderer)
      .Field("_blendshapeIndex", &O::_blendshapeIndex)
      .Field("_blendshapeReverseIndexes", &O::_blendshapeReverseIndexes)
      .Field("_blendshapeAdditionalIndex", &O::_blendshapeAdditionalIndex)
      .Field("_blendshapeCorrectionIndex", &O::_blendshapeCorrectionIndex)
      .Field("_blendshapeCorrectionCurve", &O::_blendshapeCorrectionCurve)
      .Field("_blendshapeTooFarIndex", &O::_blendshapeTooFarIndex)
      .Field("_blendshapeTooFarAdditionalIndex", &O::_blendshapeTooFarAdditionalIndex)
      .Field("_blendshapeBodyIndex", &O::_blendshapeBodyIndex)
      .Field("_blendshapeBodyTooFarIndex", &O::_blendshapeBodyTooFarIndex)
      .Field("_verticeIndex", &O::_verticeIndex)
      .Field("_startReversed", &O::_startReversed)
      .Field("_defaultAnchorColor", &O::_defaultAnchorColor)
      .Field("isSelectingVertice", &O::isSelectingVertice);
}

engine::Event<Vector3> CharacterClothAdjustObjective::OnAnyObjectiveStarted;
engine::Event<Vector3> CharacterClothAdjustObjective::OnAnyObjectiveUpdated;
engine::Event<SkinnedMeshRenderer*, int, bool> CharacterClothAdjustObjective::OnAnyObjectiveDone;

namespace {

constexpr const char* kAnchorTemplateName = "Anchor";
constexpr const char* kRingName = "AnchorRing";
constexpr const char* kTargetName = "AnchorTarget";
constexpr float kLineEpsilon = 1e-5f;
constexpr float kMinBlend = 0.0f;
constexpr float kMaxBlend = 200.0f;
constexpr float kPerfectBlend = 100.0f;
constexpr float kPerfectWindowLow = -50.0f;  // beyond these the ring cannot snap on the target
constexpr float kPerfectWindowHigh = 250.0f;
constexpr float kOverPullFactor = 0.5f;  // the ring moves at half speed beyond the ends
constexpr float kSpringBackRate = 5.0f;  // per second
const Color kPerfectRingColor{0.196f, 0.655f, 0.322f, 1.0f};
const Color kPerfectTargetColor{0.263f, 0.875f, 0.424f, 1.0f};
// The three orders stack the hint above the ring and the ring above the target, so keep 14 > 12 >
// 11 when changing one.
constexpr int kRingOnTopOrder = 12;
constexpr int kTargetOnTopOrder = 11;
constexpr int kHintOnTopOrder = 14;

float XYDistance(Vector3 a, Vector3 b) { return Vector2::Distance(Vector2(a.x, a.y), Vector2(b.x, b.y)); }

// The nearest point of segment [a, b] to p.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len2 = ab.sqrMagnitude();
  // A segment with no length would divide by zero below. The epsilon is squared because len2 is a
  // squared length.
  if (len2 < kLineEpsilon * kLineEpsilon) return a;
  // The clamp keeps the result between a and b: a p lying before a gives a negative t and so
  // returns a itself.
  const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// The transform's up axis turned along `dir`, then only its roll (local z angle) kept: sprites
// stay flat in the screen plane.
void TurnUpKeepRoll(Transform* t, Vector3 dir) {
  // The rotation is set in world space, but the roll is read back from the local angles, so x and
  // y end at zero relative to the parent.
  t->SetRotation(engine::Quaternion::FromToRotation(Vector3::up(), dir));
  const Vector3 e = t->localEulerAngles();
  t->SetLocalEulerAngles(Vector3(0, 0, e.z));
}

void SetUp(Transform* t, Vector3 up) { t->SetRotation(engine::Quaternion::FromToRotation(Vector3::up(), up)); }

void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}

// The first descendant (or itself) with that name, inactive ones included.
Transform* FindDeep(Transform* root, const std::string& name) {
  // Depth first: an object's own name is tested before its children, and a child's whole subtree
  // before the next sibling. With duplicate names the first in that order wins.
  if (!root) return nullptr;
  if (root->gameObject()->name() == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (Transform* found = FindDeep(root->GetChild(i), name)) return found;
  return nullptr;
}

// The animator on the object or its nearest ancestor, active or not.
engine::Animator* AnimatorAbove(Transform* t) {
  for (; t; t = t->parent())
    if (auto* a = t->gameObject()->GetComponent<engine::Animator>()) return a;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void CharacterClothAdjustObjective::Start() {
  SkinnedMeshRenderer* r = _renderer.get();
  // The main weight counts down as progress counts up: a weight of 70 gives a progress of 30, or
  // 70 when _startReversed is set. Without a renderer the weight is taken as 100.
  const float weight = r ? r->GetBlendShapeWeight(_blendshapeIndex) : 100.0f;
  _currentBlend = _startReversed ? weight : 100.0f - weight;
}

void CharacterClothAdjustObjective::Update() {
  if (_modificationActive || !_anchor) return;
  // The test uses the unclamped progress because _currentBlend is held to 0..200 and could not
  // show an over-pull. Neither value is changed here, so the easing goes on each frame until
  // another drag brings the progress back in range.
  if (_currentBlendUnclamped >= kMinBlend && _currentBlendUnclamped <= kMaxBlend) return;
  Transform* ring = _anchor->transform();
  const Vector3 p = ring->position();
  const Vector3 nearest = ClosestOnSegment(p, _blendWorldStart, ExtendedEnd());
  // Each frame covers a share of the distance that remains: at 0.02 s the share is 0.1. The upper
  // clamp makes a frame longer than 0.2 s land on the nearest point instead of overshooting it.
  const float f = std::clamp(kSpringBackRate * engine::Time::deltaTime(), 0.0f, 1.0f);
  ring->SetPosition(Vector3::LerpUnclamped(p, nearest, f));
}

// ---------------------------------------------------------------- geometry

float CharacterClothAdjustObjective::XYLength() const { return XYDistance(_blendWorldStart, _blendWorldEnd); }

Vector3 CharacterClothAdjustObjective::Direction() const {
  const Vector3 d = _blendWorldEnd - _blendWorldStart;
  return d.magnitude() > kLineEpsilon ? d / d.magnitude() : Vector3::zero();
}

Vector3 CharacterClothAdjustObjective::ExtendedEnd() const { return _blendWorldEnd + (_blendWorldEnd - _blendWorldStart); }

Vector3 CharacterClothAdjustObjective::AnchorPositionFor(float progress) const {
  // Dividing by 200 matches the doubled line S to X: with S at x = 0 and E at x = 2, X is 4, so
  // progress 50 gives 1, 100 gives 2 and 200 gives 4. Values outside 0..200 extrapolate, which
  // UpdateBlend relies on for over-pulls.
  return _blendWorldStart + (ExtendedEnd() - _blendWorldStart) * (progress / 200.0f);
}

Vector3 CharacterClothAdjustObjective::ProjectOnLine(Vector3 worldPoint) const {
  const Vector3 anchorNow = AnchorPositionFor(std::clamp(_currentBlend, kMinBlend, kMaxBlend));
  // The finger's own depth is replaced by the ring's, since the dot product below is taken in
  // three dimensions and a foreign z would shift the result along a line that slopes in depth.
  const Vector3 p(worldPoint.x, worldPoint.y, anchorNow.z);
  const Vector3 dir = Direction();
  const Vector3 onLine = _blendWorldStart + dir * Vector3::Dot(p - _blendWorldStart, dir);
  // Callers compare these points in x and y, so z is dropped. For a degenerate line the direction
  // is zero and the result is the x and y of S.
  return Vector3(onLine.x, onLine.y, 0.0f);
}

void CharacterClothAdjustObjective::SetupWorldPosition() {
  SkinnedMeshRenderer* r = _renderer.get();
  if (!r || !r->sharedMesh()) return;
  // The index comes from a designer field, so it is checked against the mesh before use. On
  // failure S and E keep their previous values.
  if (_verticeIndex < 0 || _verticeIndex >= r->sharedMesh()->vertexCount()) {
    engine::Log::Error("CharacterClothAdjustObjective on '" + gameObject()->name() + "': vertex " +
                       std::to_string(_verticeIndex) + " is outside the mesh of '" + r->gameObject()->name() + "' (" +
                       std::to_string(r->sharedMesh()->vertexCount()) + " vertices)");
    return;
  }
  // Both weights are read before anything is written, because the end of this method puts them
  // back on the garment.
  const float mainWeight = r->GetBlendShapeWeight(_blendshapeIndex);
  const float tooFarWeight = r->GetBlendShapeWeight(_blendshapeTooFarIndex);
  const bool additional = _blendshapeAdditionalIndex > 0;
  const bool tooFarAdditional = _blendshapeTooFarAdditionalIndex > 0;

  // S: misplaced, nothing too far; E: in place. A later weight of the same shape wins.
  using Weight = SkinnedMeshRenderer::ShapeWeight;
  // Ten entries is the exact maximum: four for S, two more for E and four for the final weights.
  // Another put needs a larger array, as put does not check the bound.
  std::array<Weight, 10> w{};
  size_t count = 0;
  auto put = [&](int shape, float weight) { w[count++] = {shape, weight}; };
  put(_blendshapeIndex, 100.0f);
  if (additional) put(_blendshapeAdditionalIndex, 0.0f);
  put(_blendshapeTooFarIndex, 0.0f);
  if (tooFarAdditional) put(_blendshapeTooFarAdditionalIndex, 0.0f);
  Vector3 local;
  // S and E are sampled by passing trial weights to the query, not by setting them on the
  // renderer. If a query fails, that end of the line keeps its previous value.
  if (r->GetDeformedVertex(_verticeIndex, &local, std::span(w.data(), count)))
    _blendWorldStart = r->transform()->TransformPoint(local);
  put(_blendshapeIndex, 0.0f);
  if (additional) put(_blendshapeAdditionalIndex, 100.0f);
  if (r->GetDeformedVertex(_verticeIndex, &local, std::span(w.data(), count)))
    _blendWorldEnd = r->transform()->TransformPoint(local);

  // The garment is left as a set-up always left it: the lining shape at the main weight, the
  // too-far pair at the too-far weight when it is above 0 and at 0 otherwise.
  put(_blendshapeIndex, mainWeight);
  if (additional) put(_blendshapeAdditionalIndex, mainWeight);
  if (tooFarWeight > 0) {
    put(_blendshapeTooFarIndex, tooFarWeight);
    if (tooFarAdditional) put(_blendshapeTooFarAdditionalIndex, tooFarWeight);
  }
  // The list still holds the trial entries for S and E, so an entry is skipped when the same shape
  // appears again further on. Each shape is thus written once, with its last weight.
  for (size_t i = 0; i < count; ++i) {
    bool later = false;
    for (size_t j = i + 1; j < count && !later; ++j) later = w[j].shape == w[i].shape;
    if (!later) r->SetBlendShapeWeight(w[i].shape, w[i].weight);
  }
}

// ---------------------------------------------------------------- set-up

void CharacterClothAdjustObjective::SetupCamera() {
  if (engine::GameObject* tpl = engine::GameObject::Find(kAnchorTemplateName)) {
    if (engine::GameObject* copy = engine::Instantiate(tpl, transform())) {
      Transform* ringT = FindDeep(copy->transform(), kRingName);
      Transform* targetT = FindDeep(copy->transform(), kTargetName);
      _anchor = ringT ? ringT->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
      if (ringT)
        if (auto* box = ringT->gameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
      // The hint is reached through _anchor, so this has to follow the assignment above. It shows
      // for the first sibling, so that one objective under the parent points itself out.
      SetHintVisible(transform()->GetSiblingIndex() == 0);
      _anchorTarget = targetT ? targetT->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
      if (engine::SpriteRenderer* target = _anchorTarget.get()) {
        target->SetColor(_defaultAnchorColor);
        SetActive(target, false);
      }
      // The search starts at the target's parent, so an animator on the target itself is not
      // picked. It stays disabled until Done enables it for the validation trigger.
      _anchorAnimator = targetT ? AnimatorAbove(targetT->parent()) : nullptr;
      if (engine::Animator* a = _anchorAnimator.get()) a->SetEnabled(false);
    }
  }

  // The direction, ring and target placement below read S and E, so they must be found first.
  SetupWorldPosition();
  const Vector3 dir = Direction();
  if (engine::SpriteRenderer* ring = _anchor.get()) {
    ring->transform()->SetPosition(_blendWorldStart);
    TurnUpKeepRoll(ring->transform(), dir);
    ring->SetColor(_defaultAnchorColor);
    // The hint is a child of the ring and turned with it, so it is set upright again afterwards.
    if (Transform* hint = anchorHint()) SetUp(hint, Vector3::up());
    SetActive(ring, true);
  }
  if (engine::SpriteRenderer* target = _anchorTarget.get()) {
    target->transform()->SetPosition(_blendWorldEnd);
    TurnUpKeepRoll(target->transform(), dir);
  }
  // At a progress of 30 the event carries the point 30% of the way from S to E.
  OnAnyObjectiveStarted.Invoke(_blendWorldStart + (_blendWorldEnd - _blendWorldStart) * (_currentBlend / 100.0f));
  // Set after the rest of the set-up, because the drag calls, SetAnchorVisibility and ForceUpdate
  // use this flag to decide whether S, E and the ring may be used.
  _active = true;
}

void CharacterClothAdjustObjective::SetupBody(SkinnedMeshRenderer* body) { _bodyRenderer = body; }

void CharacterClothAdjustObjective::SetupCameraPosition(Vector3 c) {
  // A depth of up to 5 either way leaves the size alone, while a z of -10 gives a factor of 2. The
  // factor multiplies the current scale, so a second call with -10 would make it 4.
  const float s = std::max(std::fabs(c.z) * 0.2f, 1.0f);
  if (engine::SpriteRenderer* ring = _anchor.get()) ring->transform()->SetLocalScale(ring->transform()->localScale() * s);
  if (engine::SpriteRenderer* target = _anchorTarget.get())
    target->transform()->SetLocalScale(target->transform()->localScale() * s);
}

Transform* CharacterClothAdjustObjective::anchorHint() const {
  engine::SpriteRenderer* ring = _anchor.get();
  return ring && ring->transform()->childCount() > 0 ? ring->transform()->GetChild(0) : nullptr;
}

void CharacterClothAdjustObjective::SetHintVisible(bool visible) const {
  if (Transform* hint = anchorHint()) hint->gameObject()->SetActive(visible);
}

void CharacterClothAdjustObjective::SetRingAlpha(float alpha) const {
  if (engine::SpriteRenderer* ring = _anchor.get()) {
    Color c = ring->color();
    c.a = alpha;
    ring->SetColor(c);
  }
}

void CharacterClothAdjustObjective::SetAnchorVisibility(bool visible) {
  if (!_active) return;
  if (visible) {
    // Making the ring opaque does not bring back the hint; ShowAnchor does that.
    SetRingAlpha(1.0f);
  } else {
    SetRingAlpha(kUnselectedAnchorOpacity);
    SetHintVisible(false);
  }
}

// ---------------------------------------------------------------- drag

bool CharacterClothAdjustObjective::StartBlendModification(Vector3 worldPoint) {
  if (!_active) return false;
  SetRingAlpha(1.0f);
  SetHintVisible(false);
  SetActive(_anchorTarget.get(), true);
  // The start point and start progress are fixed for the drag, and UpdateBlend measures the whole
  // travel from them, so no error builds up from frame to frame. The start progress is the clamped
  // one: after an over-pull to 230 the next drag begins at 200.
  _modificationStartPoint = ProjectOnLine(worldPoint);
  _modificationActive = true;
  _modificationStartBlend = _currentBlend;
  const LevelTuning tuning = LevelTuning::Current();
  _perfectMaxDistanceIn = tuning.adjustPerfectDistanceIn;
  _perfectMaxDistanceOut = tuning.adjustPerfectDistanceOut;
  _goodMaxBlendOffset = tuning.adjustGoodBlendOffset;
  return true;
}

void CharacterClothAdjustObjective::UpdateBlend(Vector3 worldPoint) {
  if (!_active) return;
  const Vector3 n = ProjectOnLine(worldPoint);
  const Vector3 S = _blendWorldStart, E = _blendWorldEnd, X = ExtendedEnd();
  const float L = XYLength();

  // The first stretch of finger travel moves the anchor a third as far (continuous at the knee).
  const float g = XYDistance(_modificationStartPoint, n);
  // A finger travel of 0.09 moves the anchor 0.03, and one of 0.25 moves it 0.25 - 0.15 + 0.05 =
  // 0.15. At 0.15 both branches give 0.05.
  const float travel = g < kControlDecelerationMaxDistance
                           ? g / kControlDeceleration
                           : g - kControlDecelerationMaxDistance + kControlDecelerationMaxDistance / kControlDeceleration;
  const Vector2 moved = Vector2(n.x - _modificationStartPoint.x, n.y - _modificationStartPoint.y).normalized();
  const Vector2 line = Vector2(E.x - S.x, E.y - S.y).normalized();
  // Travel is a plain distance, so its direction comes from here: finger movement towards E adds
  // progress and movement back towards S takes it away.
  const float sign = Vector2::Dot(moved, line) >= 0 ? 1.0f : -1.0f;
  // With L at 0.5 and a start progress of 20, a travel of 0.15 adds 30 and gives 50. If L is 0 the
  // travel is 0 as well, and 0 / 0 yields the NaN tested below.
  const float r = _modificationStartBlend + travel / L * 100.0f * sign;
  // A degenerate line gives no progress: the ring stays where it was and so does the progress.
  if (std::isnan(r)) return;

  const float d = XYDistance(E, AnchorPositionFor(std::clamp(r, kMinBlend, kMaxBlend)));
  // Two distances keep the snap from flickering: with 0.05 in and 0.08 out, a ring 0.06 away stays
  // snapped but does not newly snap. The bounds on r matter for short lines: d comes from the
  // clamped progress and cannot exceed L, so without them a line shorter than the snap distance
  // could not be left.
  const bool perfect = (d <= _perfectMaxDistanceIn || (d <= _perfectMaxDistanceOut && _isPerfect)) &&
                       r >= kPerfectWindowLow && r <= kPerfectWindowHigh;
  float shown = r;
  if (perfect) shown = kPerfectBlend;
  else if (r < kMinBlend) shown = r * kOverPullFactor;
  else if (r > kMaxBlend) shown = kMaxBlend + (r - kMaxBlend) * kOverPullFactor;

  Vector3 ringPos = AnchorPositionFor(shown);
  // This caps how far the ring may leave either end, and the cap shrinks as the line grows. With L
  // at 0.5 it is 0.08, so a progress of -40, which would put the ring 0.1 before S, is held at
  // 0.08.
  const float w = kAnchorExtraDistance / L;
  const Vector3 dir = Direction();
  if (r < kMinBlend && XYDistance(ringPos, S) > w) ringPos = S - dir * w;
  else if (r > kMaxBlend && XYDistance(ringPos, X) > w) ringPos = X + dir * w;
  if (engine::SpriteRenderer* ring = _anchor.get()) ring->transform()->SetPosition(ringPos);

  // Two values are kept: the raw one tells Update that the ring needs easing back, the clamped one
  // feeds ValidateBlend, ForceUpdate and the next drag. Neither becomes 100 during a snap.
  _currentBlendUnclamped = r;
  _currentBlend = std::clamp(r, kMinBlend, kMaxBlend);

  // With L at 0.5 and an inner distance of 0.05 this triggers once the ring is more than 0.45
  // along from S, and also beyond E, where the nearest point is E. It stays set for later drags,
  // and ValidateBlend uses it to tell a pull-back from a short drag.
  if (!_perfectPassed && XYDistance(ClosestOnSegment(ringPos, S, E), S) > L - _perfectMaxDistanceIn)
    _perfectPassed = true;

  if (perfect) {
    OnAnyObjectiveUpdated.Invoke(E);
    // Exactly 100 puts the main and too-far shapes at 0, which isDone looks for when the drag is
    // released.
    UpdateBlends(kPerfectBlend);
    // Colours and haptic belong to the change of state, so holding the ring on the target does not
    // repeat them each frame.
    if (!_isPerfect) {
      _isPerfect = true;
      if (engine::SpriteRenderer* ring = _anchor.get()) ring->SetColor(kPerfectRingColor);
      if (engine::SpriteRenderer* target = _anchorTarget.get()) target->SetColor(kPerfectTargetColor);
      HapticManager::PlayPerfectStepHaptic();
    }
  } else {
    OnAnyObjectiveUpdated.Invoke(S + (E - S) * (_currentBlend / 100.0f));
    UpdateBlends(_currentBlend);
    if (_isPerfect) {
      _isPerfect = false;
      if (engine::SpriteRenderer* ring = _anchor.get()) ring->SetColor(_defaultAnchorColor);
      if (engine::SpriteRenderer* target = _anchorTarget.get()) target->SetColor(_defaultAnchorColor);
    }
  }
}

void CharacterClothAdjustObjective::ForceUpdate() {
  if (!_active) return;
  // Both placements below depend on the new S and E. The angles of the ring and target are left as
  // they were.
  SetupWorldPosition();
  if (engine::SpriteRenderer* ring = _anchor.get()) ring->transform()->SetPosition(AnchorPositionFor(_currentBlend));
  if (engine::SpriteRenderer* target = _anchorTarget.get()) target->transform()->SetPosition(_blendWorldEnd);
}

void CharacterClothAdjustObjective::SetShape(SkinnedMeshRenderer* r, int index, float weight) const {
  if (r) r->SetBlendShapeWeight(index, weight);
}

void CharacterClothAdjustObjective::SetShapeOnBoth(int index, float weight) const {
  SetShape(_renderer.get(), index, weight);
  SetShape(_additionalRenderer.get(), index, weight);
}

void CharacterClothAdjustObjective::UpdateBlends(float v) {
  // A progress of 40 gives main 60, reverse 40, the correction curve read at 0.4 and too-far 0. At
  // 130 the main is 0, reverse 100, the curve is read at 1 and too-far is 30. The body shape takes
  // the progress itself, so it gets 130.
  const float m = v < 0 ? 100.0f : (v > 100.0f ? 0.0f : 100.0f - v);
  SetShapeOnBoth(_blendshapeIndex, m);
  for (int reverse : _blendshapeReverseIndexes) SetShapeOnBoth(reverse, 100.0f - m);
  if (_blendshapeAdditionalIndex > 0) SetShapeOnBoth(_blendshapeAdditionalIndex, m);
  if (_blendshapeCorrectionIndex > 0)
    SetShapeOnBoth(_blendshapeCorrectionIndex, _blendshapeCorrectionCurve.Evaluate((100.0f - m) / 100.0f) * 100.0f);
  const float t = std::clamp(v - 100.0f, 0.0f, 100.0f);
  SetShapeOnBoth(_blendshapeTooFarIndex, t);
  if (_blendshapeTooFarAdditionalIndex > 0) SetShapeOnBoth(_blendshapeTooFarAdditionalIndex, t);
  if (SkinnedMeshRenderer* body = _bodyRenderer.get()) {
    body->SetBlendShapeWeight(_blendshapeBodyIndex, v);
    if (_blendshapeBodyTooFarIndex > 0) body->SetBlendShapeWeight(_blendshapeBodyTooFarIndex, v > 100.0f ? v - 100.0f : 0.0f);
  }
}

// ---------------------------------------------------------------- release and results

bool CharacterClothAdjustObjective::isDone() const {
  if (_modificationActive) return false;
  SkinnedMeshRenderer* r = _renderer.get();
  if (!r) return false;
  // The answer comes from the weights on the mesh, not from _currentBlend, which may hold 97 while
  // the ring is snapped. Weights are floats, hence the approximate comparison.
  return engine::Mathf::Approximately(r->GetBlendShapeWeight(_blendshapeIndex), 0.0f) &&
         engine::Mathf::Approximately(r->GetBlendShapeWeight(_blendshapeTooFarIndex), 0.0f);
}

void CharacterClothAdjustObjective::ValidateBlend() {
  if (!_active) return;
  // Must be cleared before isDone, which returns false while a drag is in progress.
  _modificationActive = false;
  if (isDone()) {
    // Done comes first, so handlers of OnPerfectMatch already find the objective inactive.
    Done(true);
    OnPerfectMatch.Invoke(_blendWorldEnd);
    return;
  }
  SetActive(_anchorTarget.get(), false);
  const float p = _currentBlend;
  // With an offset of 60 the good window is 40 to 160: 170 is bad, and 30 is bad only if the
  // target had been reached before.
  if (p >= kPerfectBlend - _goodMaxBlendOffset && p <= kPerfectBlend + _goodMaxBlendOffset)
    OnGoodMatch.Invoke(_blendWorldEnd);
  else if (p > kPerfectBlend + _goodMaxBlendOffset || _perfectPassed)
    OnBadMatch.Invoke(_blendWorldEnd);
  // Short of the good window without ever reaching the target: the drag simply ends.
  if (engine::SpriteRenderer* ring = _anchor.get()) ring->SetColor(_defaultAnchorColor);
}

void CharacterClothAdjustObjective::Done(bool putNeedle) {
  if (engine::Animator* a = _anchorAnimator.get()) {
    // SetupCamera left the animator disabled, so it is enabled before the trigger is set.
    a->SetEnabled(true);
    a->Rebind();
    a->SetTrigger(AnimatorNames::kValidate);
  }
  OnAnyObjectiveDone.Invoke(_renderer.get(), _verticeIndex, putNeedle);
  _active = false;
}

// ---------------------------------------------------------------- forced endings and hints

void CharacterClothAdjustObjective::ForceEndBlend() {
  // Puts the garment and body in the finished pose without any event; _currentBlend and _active
  // keep their values, and the additional renderer is not touched.
  SetShape(_renderer.get(), _blendshapeIndex, 0.0f);
  if (_blendshapeAdditionalIndex > 0) SetShape(_renderer.get(), _blendshapeAdditionalIndex, 100.0f);
  if (SkinnedMeshRenderer* body = _bodyRenderer.get()) body->SetBlendShapeWeight(_blendshapeBodyIndex, 100.0f);
  SetActive(_anchor.get(), false);
}

void CharacterClothAdjustObjective::ForceWrongBlend() { SetActive(_anchor.get(), false); }

void CharacterClothAdjustObjective::ForceBlend() {
  _currentBlend = kPerfectBlend;
  // The weights must be in place before ValidateBlend, since isDone reads them there. On an
  // inactive objective the shapes and the update event still go out, but ValidateBlend returns
  // early and nothing is completed.
  UpdateBlends(kPerfectBlend);
  OnAnyObjectiveUpdated.Invoke(_blendWorldEnd);
  ValidateBlend();
}

void CharacterClothAdjustObjective::ShowAnchor() {
  if (transform()->GetSiblingIndex() != 0) return;
  engine::SpriteRenderer* ring = _anchor.get();
  if (!ring) return;
  SetHintVisible(true);
  // The direction is taken from where the ring is now, not from S, so a ring left beyond E points
  // back to it.
  TurnUpKeepRoll(ring->transform(), (_blendWorldEnd - ring->transform()->position()).normalized());
  ring->SetColor(_defaultAnchorColor);
  if (Transform* hint = anchorHint()) SetUp(hint, Vector3::up());
  SetActive(ring, true);
}

void CharacterClothAdjustObjective::PutAnchorOnTop() {
  if (engine::SpriteRenderer* ring = _anchor.get()) ring->SetSortingOrder(kRingOnTopOrder);
  if (engine::SpriteRenderer* target = _anchorTarget.get()) target->SetSortingOrder(kTargetOnTopOrder);
  if (Transform* hint = anchorHint())
    if (auto* r = hint->gameObject()->GetComponent<engine::Renderer>()) r->SetSortingOrder(kHintOnTopOrder);
}
