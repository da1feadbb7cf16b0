// The bot's resize step in a level built in code: each hold let go on the frame nearest to the
// garment's target fill, and a hold the game never takes tried five times before the run ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/bot/ResizeStepPlayer.h"
#include "game/gameplay/Player.h"
#include "tests/game/bot/BotStage.h"

namespace atelier::test {
namespace {

struct ResizeStage {
  ResizeStage() { begun = level.stage.Begin(resize, GameplayAction::Resize, 20.0f); }

  std::vector<std::string>& ratings() { return level.stage.session.report.steps.back().ratings; }

  ToolsLevel level;
  ResizeStepPlayer resize{level.stage.session};
  bool begun = false;
};

}  // namespace

TEST(ResizeStepPlayer, LetsGoOnTheFrameNearestToEachTargetFill) {
  ResizeStage r;
  ASSERT_TRUE(r.begun) << r.level.tools.s.world.log().Dump();
  // Each release, seen on the frame its rating comes in.
  std::vector<float> misses;
  const bool rated = r.level.stage.Play(
      r.resize,
      [&] {
        if (r.ratings().size() > misses.size()) misses.push_back(std::fabs(r.resize.releasedFill() - r.resize.targetFill()));
        return r.ratings().size() == 2;
      },
      60.0f);
  ASSERT_TRUE(rated) << r.level.stage.session.report.stuck;
  EXPECT_EQ(r.ratings(), (std::vector<std::string>{"Perfect", "Perfect"}));
  // The gauge moves modificationSpeed × dt a frame: the nearest frame is within half of that.
  const float halfStep = 0.5f * r.level.player->modificationSpeed() / 60.0f;
  ASSERT_EQ(misses.size(), 2u);
  for (float miss : misses) EXPECT_LE(miss, halfStep + 1e-5f);
}

TEST(ResizeStepPlayer, AHoldTheGameNeverTakesEndsTheRunAfterFiveHolds) {
  ResizeStage r;
  ASSERT_TRUE(r.begun) << r.level.tools.s.world.log().Dump();
  r.level.player->SetEnabled(false);  // the finger reaches no one
  EXPECT_FALSE(r.level.stage.Play(r.resize, [] { return false; }, 60.0f));
  EXPECT_EQ(r.level.stage.session.report.stuck, "Resize: garment 1 not sized after 5 holds");
  EXPECT_TRUE(r.ratings().empty());
  EXPECT_FALSE(r.level.stage.session.finger.down());
}

}  // namespace atelier::test
