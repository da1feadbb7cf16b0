#pragma once
// AdjustStepPlayer: the bot's adjust step. Each objective of the current garment in order: grab the
// ring, drag it onto its target (the finger aims past it by the garment's slow first stretch, or
// where the drag ray, cast as the game casts it, reads the target), stop when it snaps or nudge it
// on frame by frame until it does, let go, and record the rating the release shows.
// An objective not placed after five tries, or one whose line has no length, stops the run.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/bot/StepPlayer.h"

class CharacterClothAdjust;
class CharacterClothAdjustObjective;
namespace engine {
class Camera;
}

class AdjustStepPlayer : public StepPlayer {
 public:
  static constexpr float kDragSeconds = 0.5f;
  static constexpr int kMaxCorrections = 30;  // frames of fine-tuning on the target before letting go

  using StepPlayer::StepPlayer;

  void Reset() override;
  void Play() override;
  void End() override;
  std::uint64_t Mark(std::uint64_t mark) const override;
  std::string Where() const override;

  // The objective being played (0-based within its garment), or -1.
  int objectiveIndex() const { return objectiveIndex_; }

 private:
  void StartDrag(CharacterClothAdjustObjective& target);
  void PlanDrag();
  void Correct();
  void Result();
  float ProgressAt(const CharacterClothAdjustObjective& o, engine::Camera& camera, engine::Vector2 screen) const;
  void AimAtTarget(const CharacterClothAdjustObjective& o, engine::Camera& camera, engine::Vector2* screen) const;
  float SearchLine(const CharacterClothAdjustObjective& o, engine::Camera& camera, engine::Vector2 origin,
                   engine::Vector2 dir, float span, float* bestT) const;

  engine::Ref<CharacterClothAdjustObjective> objective_;
  int objectiveIndex_ = -1;
  engine::Subscription wrongSubscription_;
  engine::Ref<CharacterClothAdjust> subscribedCloth_;
  bool wrongSeen_ = false;
  int wrongScore_ = 0;
  engine::Vector3 dragStartRing_;
  engine::Vector2 lastDragPoint_;  // the finger before its latest move of the drag
  int corrections_ = 0;
  // Where the game's pull started on the line, and the progress then (read at the press).
  bool pullKnown_ = false;
  engine::Vector3 pullStart_;
  float pullStartBlend_ = 0;
};
