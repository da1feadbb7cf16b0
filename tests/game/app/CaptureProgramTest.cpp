// The end of a level in the whole program without a window, played by scripted taps: the hidden
// corner shortcut ends the first level's dressing, the pose panel comes with the end pose, a tap
// buys a pose with the welcome coins and the shutter ends the level.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

// The first start's avatar chooser done; play; the shortcut's three corners (top left, top right, bottom left: clear of the HUD's
// buttons and of the developer row at the bottom); the pose sold for 150 coins; the shutter.
constexpr const char* kPoseAndShutter = R"([
  {"t": 1.5, "tap": "AvatarDone"},
  {"t": 2.0, "tap": "PlayButton"},
  {"t": 6.0, "phase": "down", "x": 0.01, "y": 0.91}, {"t": 6.1, "phase": "up", "x": 0.01, "y": 0.91},
  {"t": 6.3, "phase": "down", "x": 0.99, "y": 0.905}, {"t": 6.4, "phase": "up", "x": 0.99, "y": 0.905},
  {"t": 6.6, "phase": "down", "x": 0.01, "y": 0.004}, {"t": 6.7, "phase": "up", "x": 0.01, "y": 0.004},
  {"t": 8.0, "tap": "PoseVictory"},
  {"t": 9.0, "tap": "Shutter"}
])";

}  // namespace

TEST(CaptureProgram, ThePosePanelBuysAPoseAndTheShutterEndsTheLevel) {
  TempDir d;
  WriteFile(d.path + "/end.json", kPoseAndShutter);
  const ProgramResult run =
      RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "780", "--script", d.path + "/end.json"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string db = d.path + "/data/settings.db";
  EXPECT_EQ(StoredInt(db, "Victory_unlocked"), 1) << run.output;
  EXPECT_EQ(StoredInt(db, "Currency"), 200 - 150);
  EXPECT_TRUE(Has(run.output, "Level Ended : Success")) << run.output;
  EXPECT_EQ(StoredInt(db, "LEVEL_ID"), 1);
  const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
  EXPECT_TRUE(Has(analytics, R"("event":"design","path":"Pose:BuyingCurrency:Victory")")) << analytics;
}
