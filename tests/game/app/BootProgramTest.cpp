// The whole program on the game's content: the boot scene loads the level of the stored progress
// through the level pipeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

TEST(BootProgram, TheGameContentIsValid) {
  ProgramResult r = RunAtelier({"--validate"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "content OK")) << r.output;
}

// All four starts share one data folder, so each later run sees the settings the first one stored.
// The first run must therefore come first: it takes the welcome gift and sets "FirstLoad", which
// the loop's coin check relies on.
TEST(BootProgram, BootsIntoTheLevelOfTheStoredProgress) {
  TempDir d;
  const std::string db = d.path + "/settings.db";
  const std::string log = d.path + "/first.log";
  ProgramResult first = RunAtelier({"--headless", "--data", d.path, "--frames", "600", "--log-file", log});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string text = ReadFile(log);
  EXPECT_TRUE(Has(text, "Publisher SDK ready")) << text;
  EXPECT_TRUE(Has(text, "AdvancedEntryLoader : loading tutorial scene , current index :0, TutorialScenes count : 3, "
                        "scenes/Tutorial 1.scene.json"))
      << text;
  EXPECT_TRUE(Has(text, "Level 0 Ready")) << text;
  // Holds a fresh start to a log free of error lines, so anything logged as an error during boot
  // fails here.
  EXPECT_FALSE(Has(text, "[error]")) << text;
  EXPECT_EQ(StoredInt(db, "FirstLoad"), 1);
  EXPECT_EQ(StoredInt(db, "Currency"), 200) << "the welcome gift";
  EXPECT_TRUE(Has(ReadFile(d.path + "/analytics.jsonl"), R"({"service":"primary","event":"dimension","index":1,"value":"Control"})"));

  struct Case {
    int level;
    std::string line;
  };
  // One case for each way of picking a scene. Index 1 is below the 3 tutorials and gives Tutorial
  // 2. Index 3 is the first past them: 3 - 3 = 0, the first looping scene, Game 1. Index 14 runs
  // past the 10 looping scenes: (14 - 3) % 10 = 1, so the list starts over and gives Game 2.
  for (const Case& c : {Case{1, "AdvancedEntryLoader : loading tutorial scene , current index :1, TutorialScenes count : 3, "
                                "scenes/Tutorial 2.scene.json"},
                        Case{3, "AdvancedEntryLoader : loading Looping scene , current index :3, LoopingScenes count : 10, "
                                "scenes/Game 1.scene.json"},
                        Case{14, "AdvancedEntryLoader : loading Looping (With loop) scene , current index :14, "
                                 "LoopingScenes count : 10, scenes/Game 2.scene.json"}}) {
    // Written between runs, while no game has the database open; if it failed, the run would boot
    // another level and the log checks would mislead.
    ASSERT_TRUE(StoreInt(db, "LEVEL_ID", c.level));
    // A log per level keeps a line of an earlier run from satisfying this run's checks.
    const std::string runLog = d.path + "/level" + std::to_string(c.level) + ".log";
    ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "60", "--log-file", runLog});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string runText = ReadFile(runLog);
    EXPECT_TRUE(Has(runText, c.line)) << runText;
    EXPECT_TRUE(Has(runText, "Level " + std::to_string(c.level) + " Ready")) << runText;
    EXPECT_EQ(StoredInt(db, "Currency"), 200) << "the gift is given once";
  }
}

// The counterpart of the "Control" check in the first start: the same dimension, index 1, carries
// another value once Decoration is 2.
TEST(BootProgram, TheRemoteVariantTagsTheAnalytics) {
  TempDir d;
  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "60", "--remote", "Decoration=2"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(ReadFile(d.path + "/analytics.jsonl"),
                  R"({"service":"primary","event":"dimension","index":1,"value":"CityMetaDecoration"})"));
}

// A player starts the game and taps the centre of the screen once the menu shows.
TEST(BootProgram, ATapOnTheMenuStartsTheLevel) {
  TempDir d;
  std::string script = d.path + "/tap.json";
  // The avatar chooser of a first start has to be closed before the tap at the centre can reach
  // the menu. The tap is a down and an up at the same point, 0.1 s apart.
  WriteFile(script, R"([{"t": 1.5, "tap": "AvatarDone"},
                        {"t": 2.0, "phase": "down", "x": 0.5, "y": 0.5},
                        {"t": 2.1, "phase": "up", "x": 0.5, "y": 0.5}])");
  std::string logFile = d.path + "/run.log";
  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "600", "--script", script,
                                "--log-file", logFile});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string log = ReadFile(logFile);
  EXPECT_TRUE(Has(log, "AdvancedEntryLoader : loading tutorial scene , current index :0")) << log;
  EXPECT_TRUE(Has(log, "Level 0 Ready")) << log;
  EXPECT_TRUE(Has(log, "Level Started")) << log;
  std::string analytics = ReadFile(d.path + "/analytics.jsonl");
  EXPECT_TRUE(Has(analytics, "\"Level_Start\"")) << analytics;
  // Analytics count levels from one, so the level logged with index 0 appears here as "Level_1".
  EXPECT_TRUE(Has(analytics, "\"Level_1\"")) << "progression start names the level";
}

TEST(BootProgram, AScriptThatCannotBePlayedIsABadArgument) {
  TempDir d;
  std::string script = d.path + "/bad.json";
  // The JSON itself is well formed; only the phase "sideways" is unknown, so the script's values
  // must be checked as well as its syntax.
  WriteFile(script, R"([{"t": 1.0, "phase": "sideways", "x": 0.5, "y": 0.5}])");
  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "10", "--script", script});
  // Exit code 2 marks a bad argument, unlike the 3 of a script that loads but taps a missing
  // object.
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_TRUE(Has(r.output, "bad.json")) << r.output;
}
