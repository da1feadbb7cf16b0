// The bot in a level built in code: it plays the resize and ironing steps through the finger alone
// and stops at the accessory step; with no level to play it gives up once nothing moves on.
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/state/CustomGameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "tests/game/bot/BotStage.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Frames until the bot is done, at most `seconds` of game time.
void PlayFor(TestWorld& world, AutoplayBot& bot, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !bot.done(); ++i) {
    world.Frame();
    bot.Tick();
  }
}

AutoplayBot::Options Quiet() {
  AutoplayBot::Options o;
  o.print = false;
  return o;
}

}  // namespace

// The first level's scene from the game's content, menu included. Before the bot's first drag a
// player's earlier try left the first anchor halfway: the bot takes it on from there.
TEST(AutoplayBot, TapsPlayAndTakesAnAnchorLeftHalfwayOnToItsTarget) {
  TestWorld world;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Screen::SetSize(540, 960);
  CustomGameManager::isGameOn = false;
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json")) << world.log().Dump();
  AutoplayBot bot(Quiet());
  CharacterClothAdjustObjective* first = nullptr;
  for (int i = 0; i < 60 * 60 && !bot.done(); ++i) {
    world.Frame();
    bot.Tick();
    CharacterClothAdjust* cloth = engine::FindObjectOfType<CharacterClothAdjust>();
    if (first || !CustomGameManager::isGameOn || !cloth || !cloth->active() || cloth->objectives().empty()) continue;
    first = cloth->objectives().front().get();
    const engine::Vector3 s = first->startPoint(), e = first->endPoint();
    ASSERT_TRUE(cloth->StartModification(first, s, false));
    for (float k = 0.0f; k < 4.0f && first->currentBlend() < 50.0f; k += 0.002f) cloth->DoModification(s + (e - s) * k);
    ASSERT_FALSE(first->isPerfect());
    cloth->EndModification();
    ASSERT_GE(first->currentBlend(), 50.0f);
    ASSERT_TRUE(first->active()) << "left halfway: not done";
  }
  ASSERT_NE(first, nullptr) << "the level never started";
  bot.Finish();
  const AutoplayReport& r = bot.report();
  ASSERT_FALSE(bot.stuck()) << r.stuck;
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.scene, "Tutorial 1");
  EXPECT_EQ(r.state, "GAME");
  ASSERT_EQ(r.steps.size(), 2u) << r.ToJson();
  EXPECT_EQ(r.steps[0].action, "Adjust");
  EXPECT_FALSE(r.steps[0].ratings.empty());
  for (const std::string& rating : r.steps[0].ratings) EXPECT_EQ(rating, "Perfect") << r.ToJson();
  EXPECT_FALSE(first->active()) << "placed";
  EXPECT_EQ(r.steps[1].action, "Accessory");
}

TEST(AutoplayBot, HoldsEveryResizeToItsTargetAndIronsEveryGarmentSmooth) {
  ToolsScene t;
  // The second overlay sticks out of the iron's reach (|x| <= 1 for this camera): bring it in.
  for (engine::Transform* part : {t.smooth[1].overlay->transform(), t.smooth[1].garment->transform()})
    part->SetPosition(engine::Vector3(0.0f, 1.2f, 0.0f));
  AddBotPlayer(t.s.world, t.s.character, t.s.gameCamera);
  t.s.Play();
  AutoplayBot bot(Quiet());
  PlayFor(t.s.world, bot, 120.0f);
  bot.Finish();
  const AutoplayReport& r = bot.report();
  ASSERT_FALSE(bot.stuck()) << r.stuck;
  EXPECT_EQ(bot.exitCode(), 0);
  ASSERT_EQ(r.steps.size(), 3u) << r.ToJson();
  EXPECT_EQ(r.steps[0].action, "Resize");
  EXPECT_EQ(r.steps[0].ratings, (std::vector<std::string>{"Perfect", "Perfect"}));
  EXPECT_EQ(r.steps[1].action, "Smooth");
  EXPECT_EQ(r.steps[1].ratings, (std::vector<std::string>{"Perfect", "Perfect"}));
  EXPECT_EQ(r.steps[2].action, "Accessory");
  EXPECT_EQ(r.state, "GAME");
  for (const SmoothGarment& g : t.smooth) EXPECT_FALSE(g.cloth->active()) << "ironed smooth";
}

TEST(AutoplayBot, GivesUpWhenNothingMovesOnAndSaysWhatItWaitedFor) {
  TestWorld world;
  AutoplayBot bot(Quiet());
  PlayFor(world, bot, 30.0f);
  ASSERT_TRUE(bot.done());
  EXPECT_TRUE(bot.stuck());
  EXPECT_EQ(bot.exitCode(), AutoplayBot::kExitStuck);
  EXPECT_NEAR(world.engine().time().time, AutoplayBot::kStuckSeconds, 0.1) << "gave up after the limit, not before";
  bot.Finish();
  EXPECT_EQ(bot.report().stuck, "no progress for 15 s waiting for the level scene to be set up");
  EXPECT_EQ(bot.report().state, "NONE");
  EXPECT_EQ(bot.report().level, -1);
}

}  // namespace atelier::test
