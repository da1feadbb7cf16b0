#pragma once
// AdjustStepPlayer: the bot's adjust step. Each objective of the current garment in order: grab the
// ring, drag it onto its target (the finger aims past it by the garment's slow first stretch),
// nudge it on frame by frame until it snaps, let go, and record the rating the release shows.
// An objective not placed after five tries, or one whose line has no length, stops the run.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/bot/StepPlayer.h"

class CharacterClothAdjust;
class CharacterClothAdjustObjective;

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

  engine::Ref<CharacterClothAdjustObjective> objective_;
  int objectiveIndex_ = -1;
  engine::Subscription wrongSubscription_;
  engine::Ref<CharacterClothAdjust> subscribedCloth_;
  bool wrongSeen_ = false;
  int wrongScore_ = 0;
  engine::Vector3 dragStartRing_;
  int corrections_ = 0;
};
