#pragma once
// One misplaced spot of a garment: a vertex of the garment mesh that travels along a straight line
// as one blend shape goes from 100 (misplaced) to 0 (in place). The objective shows a ring (the
// anchor) on that vertex and a target marker where it belongs; the player drags the ring along the
// line through its garment (CharacterClothAdjust), which calls the operations below. A release on
// the target is perfect and completes the objective; near it is good; overshooting, or pulling
// back short after having reached it, is bad.
//
// Progress runs 0 (misplaced) … 100 (in place) … 200 (pulled through by the full length again).
// With S = startPoint, E = endPoint and X = E + (E - S), the ring sits at S + (X - S) × p / 200.
//
// The class-wide notifications feed the tailoring hands (PlayerHands).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/leveling/LevelTuning.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

class CharacterClothAdjustObjective : public engine::Component {
  ATELIER_OBJECT(CharacterClothAdjustObjective, engine::Component)
 public:
  static constexpr float kControlDecelerationMaxDistance = 0.15f;
  static constexpr float kControlDeceleration = 3.0f;
  // The built-in windows; a level's tuning may tighten them (LevelTuning), read as a drag begins.
  static constexpr float kPerfectMaxDistanceIn = LevelTuning::kAdjustPerfectDistanceIn;
  static constexpr float kPerfectMaxDistanceOut = LevelTuning::kAdjustPerfectDistanceOut;
  static constexpr float kGoodMaxBlendOffset = LevelTuning::kAdjustGoodBlendOffset;  // good window: 100 ± 60
  static constexpr float kAnchorExtraDistance = 0.04f;
  static constexpr float kUnselectedAnchorOpacity = 0.5f;

  // ---- notifications (handler types named after the events)
  using PerfectMatch = engine::Event<engine::Vector3>::Handler;  // world position (E)
  using AnyObjectiveStarted = engine::Event<engine::Vector3>::Handler;
  using AnyObjectiveUpdated = engine::Event<engine::Vector3>::Handler;
  using AnyObjectiveDone = engine::Event<engine::SkinnedMeshRenderer*, int, bool>::Handler;

  engine::Event<engine::Vector3> OnPerfectMatch;
  engine::Event<engine::Vector3> OnGoodMatch;
  engine::Event<engine::Vector3> OnBadMatch;
  // Where the ring starts, once per objective when its garment starts.
  static engine::Event<engine::Vector3> OnAnyObjectiveStarted;
  // Where the dragged vertex is now, every frame of a drag (E while snapped on the target).
  static engine::Event<engine::Vector3> OnAnyObjectiveUpdated;
  // The garment mesh, the vertex index, and whether a pin goes on the spot.
  static engine::Event<engine::SkinnedMeshRenderer*, int, bool> OnAnyObjectiveDone;

  // ---- lifecycle
  void Start() override;
  void Update() override;  // spring-back of the ring after a pull beyond the ends

  // ---- called by the garment
  // Copies the "Anchor" template under this objective, finds S and E and shows the ring.
  void SetupCamera();
  void SetupBody(engine::SkinnedMeshRenderer* body);
  // Finds S and E: the garment's vertex with the shape at 100 and at 0 (read, not baked). The main
  // weight stays; the lining follows it and the too-far pair is cleared unless above 0.
  void SetupWorldPosition();
  // Scales the ring and the target up for a camera that stands far away (centre c of the framing).
  void SetupCameraPosition(engine::Vector3 c);
  void SetAnchorVisibility(bool visible);
  bool StartBlendModification(engine::Vector3 worldPoint);
  void UpdateBlend(engine::Vector3 worldPoint);
  // Another objective is dragged: S and E move with the garment, the ring and target follow.
  void ForceUpdate();
  void ValidateBlend();
  void Done(bool putNeedle);
  // Applies every shape for a progress (main, reverse, additional, correction, too-far, body).
  void UpdateBlends(float progress);
  void ForceEndBlend();
  void ForceWrongBlend();
  void ForceBlend();
  void ShowAnchor();
  // Drawing order above the garments, for the very first level.
  void PutAnchorOnTop();

  // ---- derived values
  engine::Vector3 startPoint() const { return _blendWorldStart; }
  engine::Vector3 endPoint() const { return _blendWorldEnd; }
  // No drag in progress and both the main and the too-far shape at 0.
  bool isDone() const;
  // The ring's position for a progress (no clamping).
  engine::Vector3 AnchorPositionFor(float progress) const;

  // ---- state, read by the garment, the bot and tests
  bool active() const { return _active; }
  bool modificationActive() const { return _modificationActive; }
  bool isPerfect() const { return _isPerfect; }
  bool perfectPassed() const { return _perfectPassed; }
  // How near the target (in x and y) the ring snaps on, for this level.
  float perfectMaxDistanceIn() const { return _perfectMaxDistanceIn; }
  float currentBlend() const { return _currentBlend; }
  float currentBlendUnclamped() const { return _currentBlendUnclamped; }
  engine::SpriteRenderer* anchor() const { return _anchor.get(); }
  engine::SpriteRenderer* anchorTarget() const { return _anchorTarget.get(); }
  engine::Animator* anchorAnimator() const { return _anchorAnimator.get(); }
  engine::SkinnedMeshRenderer* bodyRenderer() const { return _bodyRenderer.get(); }
  // The ring's child 0 (the pointing hint), or null.
  engine::Transform* anchorHint() const;

  // ---- designer fields
  engine::Ref<engine::SkinnedMeshRenderer> _renderer;
  engine::Ref<engine::SkinnedMeshRenderer> _additionalRenderer;  // mirrors the shapes (a lining)
  int _blendshapeIndex = 0;                                      // 100 = misplaced, 0 = in place
  std::vector<int> _blendshapeReverseIndexes;                    // weight 100 - main
  int _blendshapeAdditionalIndex = 0;                            // used when > 0
  int _blendshapeCorrectionIndex = 0;                            // used when > 0
  engine::AnimationCurve _blendshapeCorrectionCurve;             // over the progress 0..1
  int _blendshapeTooFarIndex = 0;
  int _blendshapeTooFarAdditionalIndex = 0;  // used when > 0
  int _blendshapeBodyIndex = 0;              // the body is used when either body index is > 0
  int _blendshapeBodyTooFarIndex = 0;
  int _verticeIndex = 0;
  bool _startReversed = false;  // the main weight is read as the progress itself
  engine::Color _defaultAnchorColor{1, 1, 1, 1};
  bool isSelectingVertice = false;  // editing aid only

 private:
  float XYLength() const;                 // L: length of E - S in x and y
  engine::Vector3 Direction() const;      // unit E - S, zero for a degenerate line
  engine::Vector3 ExtendedEnd() const;    // X = E + (E - S)
  // The finger's point at the ring's depth, projected on the line; x and y kept (z = 0).
  engine::Vector3 ProjectOnLine(engine::Vector3 worldPoint) const;
  void SetShape(engine::SkinnedMeshRenderer* r, int index, float weight) const;
  void SetShapeOnBoth(int index, float weight) const;
  void SetHintVisible(bool visible) const;
  void SetRingAlpha(float alpha) const;

  engine::Vector3 _blendWorldStart;
  engine::Vector3 _blendWorldEnd;
  float _currentBlend = 0;
  float _currentBlendUnclamped = 0;
  engine::Ref<engine::SpriteRenderer> _anchor;
  engine::Ref<engine::SpriteRenderer> _anchorTarget;
  engine::Ref<engine::Animator> _anchorAnimator;
  bool _active = false;
  engine::Ref<engine::SkinnedMeshRenderer> _bodyRenderer;
  bool _perfectPassed = false;
  engine::Vector3 _modificationStartPoint;
  float _modificationStartBlend = 0;
  bool _isPerfect = false;
  bool _modificationActive = false;
  // The level's windows, read when the drag began.
  float _perfectMaxDistanceIn = kPerfectMaxDistanceIn;
  float _perfectMaxDistanceOut = kPerfectMaxDistanceOut;
  float _goodMaxBlendOffset = kGoodMaxBlendOffset;
};
