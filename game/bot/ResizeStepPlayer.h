#pragma once
// ResizeStepPlayer: the bot's resize step. For each garment: press in the middle of the screen and
// hold while the gauge fills, let go on the frame nearest to the garment's target fill, and record
// the rating. A garment not sized after five holds stops the run.
#include "game/bot/StepPlayer.h"

class ResizeStepPlayer : public StepPlayer {
 public:
  using StepPlayer::StepPlayer;

  void Play() override;

  // The fill that makes the current garment perfect (0..1) and the fill at the last release.
  float targetFill() const { return resizeFill_; }
  float releasedFill() const { return releasedFill_; }

 private:
  float resizeFill_ = 0;
  float releasedFill_ = 0;
};
