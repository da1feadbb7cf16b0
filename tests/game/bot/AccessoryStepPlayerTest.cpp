// The accessory step in a scene without an item panel: the run has reached as far as the game goes
// there, the finger is lifted and nothing counts as stuck. (The panel itself is played in the
// game's levels: AutoplayBotTest and the program tests.)
#include <gtest/gtest.h>

#include "game/bot/AccessoryStepPlayer.h"
#include "game/bot/BotSession.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

TEST(AccessoryStepPlayer, WithoutAnItemPanelTheRunHasReachedItsEnd) {
  TestWorld world;
  BotSession session;
  session.finger.Down({10, 10});
  AccessoryStepPlayer accessory(session);
  EXPECT_FALSE(session.over());
  accessory.Begin();
  EXPECT_TRUE(session.reached());
  EXPECT_TRUE(session.over());
  EXPECT_FALSE(session.stopped());
  EXPECT_FALSE(session.finger.down());
}

}  // namespace atelier::test
