#pragma once
// PlayerHands: the pair of animated hands that show the tailoring while garments are adjusted. When
// an objective is completed both hands fly in to the fixed spot, hold it for a moment and leave a pin
// stuck in the garment; the pins ride on the garment as it deforms and are hidden once the garment is
// finished (Player starts DoClearNeedles). It sits under the Player object and reacts only to the
// class-wide objective notifications of CharacterClothAdjustObjective.
//
// Pinning: hidden → flying in (0.33 s) → holding (0.1 s + 0.3 s) → pin placed, leaving (0.25 s) →
// hidden. A new objective start cancels a running pinning sequence (no pin for it).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace engine

// A pin on a garment vertex.
struct Needle {
  engine::Ref<engine::GameObject> needle;
  engine::Ref<engine::SkinnedMeshRenderer> cloth;
  int verticeIndex = 0;

  Needle() = default;
  Needle(engine::GameObject* p_needle, engine::SkinnedMeshRenderer* p_cloth, int p_verticeIndex);
};

class PlayerHands : public engine::Component {
  ATELIER_OBJECT(PlayerHands, engine::Component)
 public:
  static constexpr float kFlyInDuration = 0.33f;
  static constexpr float kHoldFollowDuration = 0.1f;
  static constexpr float kHoldDuration = 0.3f;
  static constexpr float kLeaveDuration = 0.25f;
  static constexpr float kClearNeedlesDelay = 1.0f;
  static constexpr float kRightHandOffset = 0.5f;  // along world right, where the right hand flies from

  PlayerHands();
  ~PlayerHands() override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The objective notifications.
  void HandleObjectiveStarted(engine::Vector3 position);
  void HandleObjectiveUpdated(engine::Vector3 position);
  void HandleObjectiveDone(engine::SkinnedMeshRenderer* renderer, int vertexIndex, bool putNeedle);

  void PlaceLeftHand(engine::Vector3 position);
  void UpdateLeftHand(engine::Vector3 position);
  // Same as a completed objective: starts the pinning sequence.
  void PlaceRightHand(engine::SkinnedMeshRenderer* renderer, int vertexIndex, bool putNeedle);
  // Both hands leave to their rest spots below the camera (0.25 s).
  void RemoveHands();
  void HideHands();

  // Starts DoClearNeedles.
  void ClearNeedles();
  // Waits 1 s, then hides the pins one per frame, first to last; they stay in the list.
  engine::Routine DoClearNeedles();

  engine::Vector3 leftHandPosition() const;
  const std::vector<Needle>& needles() const { return _needles; }
  bool pinning() const { return static_cast<bool>(_pinning); }

  // World position of a garment vertex in the garment's current deformed state; false when the
  // garment has no mesh or the index is outside it.
  static bool DeformedVertex(const engine::SkinnedMeshRenderer& cloth, int vertexIndex, engine::Vector3* world);

  // ---- designer fields
  engine::Ref<engine::GameObject> _leftHand;
  engine::Ref<engine::GameObject> _rightHand;
  engine::Ref<engine::GameObject> _needlePrefab;  // template of a pin
  engine::Ref<engine::ParticleSystem> _needleReleaseEmitter;  // not used

 private:
  engine::Routine PinningSequence(engine::Ref<engine::SkinnedMeshRenderer> renderer, int vertexIndex, bool putNeedle);
  void StopPinning();
  void FaceCamera(engine::GameObject* hand) const;
  void PlaceNeedles();

  std::vector<Needle> _needles;
  engine::RoutineHandle _pinning;
  bool _subscribed = false;
};
