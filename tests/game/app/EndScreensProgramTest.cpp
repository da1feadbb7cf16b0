// The end screens in the whole program without a window: the developer options WinLevel and
// FailLevel end the first level; --ads decides whether the success screen's ×3 video pays, and a
// scripted tap takes the failure screen's try again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

#ifdef ATELIER_DEVELOPMENT
TEST(EndScreensProgram, TheFirstLevelWonPaysItsRewardOrItsTripleAndMovesOn) {
  struct Case {
    const char* name;
    const char* ads;        // empty: the default (complete)
    const char* script;     // empty: no tap
    int currency;           // the welcome gift and what the screen paid
    bool x3;
  };
  const Case cases[] = {
      {"x3 video", "", R"([{"t": 14.0, "tap": "X3Button"}])", 560, true},
      {"no video", "unavailable", "", 320, false},
  };
  for (const Case& c : cases) {
    TempDir d;
    std::vector<std::string> args = {"--headless", "--data", d.path + "/data", "--frames", "1500", "--dev-option", "WinLevel"};
    if (*c.ads) args.insert(args.end(), {"--ads", c.ads});
    if (*c.script) {
      WriteFile(d.path + "/taps.json", c.script);
      args.insert(args.end(), {"--script", d.path + "/taps.json"});
    }
    ProgramResult r = RunAtelier(args);
    EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    EXPECT_TRUE(Has(r.output, "Developer level end: success")) << c.name << "\n" << r.output;
    const std::string db = d.path + "/data/settings.db";
    EXPECT_EQ(StoredInt(db, "Currency"), c.currency) << c.name;
    EXPECT_EQ(StoredInt(db, "LEVEL_ID"), 1) << c.name;
    EXPECT_EQ(StoredInt(db, "LevelCompleted0"), 1) << c.name;
    EXPECT_EQ(Has(r.output, "Get reward from Ad"), c.x3) << c.name;
    const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
    EXPECT_EQ(Has(analytics, R"("path":"Success:BuyingRV:X3")"), c.x3) << c.name;
    EXPECT_TRUE(Has(analytics, R"({"service":"secondary","event":"Level_Passed","properties":{"Level_Number":1}})")) << c.name;
  }
}

// In a meta variant the won level also pays its bricks: a new player's 100 and the level's 200.
TEST(EndScreensProgram, AWonLevelPaysItsBricksInAMetaVariant) {
  TempDir d;
  std::filesystem::create_directories(d.path + "/data");
  const std::string db = d.path + "/data/settings.db";
  ASSERT_TRUE(StoreInt(db, "DefaultAB", 1));
  ProgramResult r = RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "1500", "--dev-option", "WinLevel",
                                "--ads", "unavailable"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "earn 1")) << r.output;
  EXPECT_EQ(StoredString(db, "Currency-bricks").value_or(""), R"({"Amount":300,"Id":"bricks"})") << r.output;
  EXPECT_EQ(StoredInt(db, "Currency"), 320);
}

TEST(EndScreensProgram, TheFirstLevelFailedCompletesNothingAndTryAgainPlaysItAgain) {
  TempDir d;
  WriteFile(d.path + "/taps.json", R"([{"t": 14.0, "tap": "TryAgain"}])");
  ProgramResult r = RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "960", "--dev-option", "FailLevel",
                                "--script", d.path + "/taps.json"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "Developer level end: failure")) << r.output;
  EXPECT_TRUE(Has(r.output, "Level Ended : Failure")) << r.output;
  const std::string db = d.path + "/data/settings.db";
  EXPECT_EQ(StoredInt(db, "LEVEL_ID"), -1) << "never stored: still level 0";
  EXPECT_EQ(StoredInt(db, "LevelCompleted-1"), -1);
  EXPECT_EQ(StoredInt(db, "LevelCompleted0"), -1);
  EXPECT_EQ(StoredInt(db, "Currency"), 200);
  const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
  EXPECT_TRUE(Has(analytics, R"({"service":"secondary","event":"Level_Failed","properties":{"Level_Number":1}})"));
  EXPECT_FALSE(Has(analytics, R"("event":"Level_Passed")"));
  // Try again loaded the level scene once more.
  size_t ready = 0;
  for (size_t at = r.output.find("Level 0 Ready"); at != std::string::npos; at = r.output.find("Level 0 Ready", at + 1)) ++ready;
  EXPECT_EQ(ready, 2u) << r.output;
}
#endif
