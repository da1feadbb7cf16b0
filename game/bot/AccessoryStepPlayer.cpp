#include "game/bot/AccessoryStepPlayer.h"

#include "game/bot/BotSession.h"

void AccessoryStepPlayer::Begin() { s_.Reach(); }
