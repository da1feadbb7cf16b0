#pragma once
// AccessoryStepPlayer: the accessory step, as far as the bot goes for now. The item selection
// follows here once it exists; until then the bot stops at its door and the run has reached the
// end of what the game plays (the level stays in GAME).
#include "game/bot/StepPlayer.h"

class AccessoryStepPlayer : public StepPlayer {
 public:
  using StepPlayer::StepPlayer;

  void Begin() override;
};
