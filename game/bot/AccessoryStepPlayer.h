#pragma once
// AccessoryStepPlayer: the accessory step, as far as the bot goes for now: it stops at its door
// and the run has reached the end of what the game plays (the level stays in GAME).
// WAITS FOR ItemSelection: the bot plays the item panel here.
#include "game/bot/StepPlayer.h"

class AccessoryStepPlayer : public StepPlayer {
 public:
  using StepPlayer::StepPlayer;

  void Begin() override;
};
