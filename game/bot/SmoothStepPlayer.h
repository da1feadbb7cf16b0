#pragma once
// SmoothStepPlayer: the bot's ironing step. The iron follows the finger's movement (not its
// position), so the finger steers it: each frame it moves by what takes the iron to the next point
// of a zigzag over the crumpled overlay as it is deformed now, a denser and shifted zigzag on each
// later pass; out of room on the screen it lifts and presses in the middle again. A garment still
// crumpled after six passes stops the run.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "game/bot/StepPlayer.h"

class CharacterClothSmooth;

class SmoothStepPlayer : public StepPlayer {
 public:
  static constexpr int kMaxSmoothPasses = 6;
  static constexpr float kSmoothPassSeconds = 2.5f;
  static constexpr float kSmoothMinSpeed = 0.3f;  // world units per second of the iron
  static constexpr float kFingerMargin = 0.12f;   // share of the screen kept free at the edges

  using StepPlayer::StepPlayer;

  void Reset() override;
  void Play() override;
  std::uint64_t Mark(std::uint64_t mark) const override;

  // The world box of the crumpled overlay as it is deformed now (a small box at the marker
  // without an overlay).
  static engine::Bounds OverlayBox(const CharacterClothSmooth& cloth);
  // The pass being ironed (0-based) and its path (world x, y; empty before the first plan).
  int pass() const { return smoothPass_; }
  const std::vector<engine::Vector2>& ironPath() const { return ironPath_; }

 private:
  void PlanIronPass(CharacterClothSmooth& cloth);
  void Iron(CharacterClothSmooth& cloth);

  int smoothPass_ = 0;
  std::vector<engine::Vector2> ironPath_;
  float ironDistance_ = 0;
  float ironSpeed_ = 0;
  int crumplesLeft_ = -1;  // the overlay's counter: ironing that takes crumples away is progress
};
