// The autoplay bot on the game's own content, run as `atelier --headless --autoplay 1 --report F`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

// A fresh player: the bot taps play, drags every anchor of the first level onto its target, picks
// its accessories, patterns and colours and finishes, takes a pose and the photo, and goes through
// the success screen to the next level's menu.
TEST(AutoplayProgram, PlaysTheFirstLevelThroughItsStepsAndItsEndToTheNextMenu) {
  TempDir d;
  const std::string report = d.path + "/report.json";
  ProgramResult r = RunAtelier({"--headless", "--autoplay", "1", "--report", report, "--data", d.path});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json run = nlohmann::json::parse(ReadFile(report), nullptr, false);
  ASSERT_TRUE(run.is_object()) << ReadFile(report);
  ASSERT_EQ(run["levels"].size(), 1u) << run.dump();
  const nlohmann::json& j = run["levels"][0];
  EXPECT_EQ(j["level"], 0);
  EXPECT_EQ(j["scene"], "Tutorial 1");
  EXPECT_EQ(j["state"], "SUCCESS");
  EXPECT_GT(j["coinsSpent"].get<int>(), 0) << "the welcome gift buys something";
  EXPECT_EQ(j["currency"], 200 - j["coinsSpent"].get<int>() + j["reward"].get<int>())
      << "the welcome gift less what the bot bought, plus the reward";
  EXPECT_EQ(run["currency"], j["currency"]);
  EXPECT_GT(j["gameTime"].get<double>(), 0.0);
  EXPECT_GE(run["gameTime"].get<double>(), j["gameTime"].get<double>());
  EXPECT_FALSE(j.contains("stuck")) << j.dump();
  const nlohmann::json& steps = j["steps"];
  ASSERT_GE(steps.size(), 2u) << j.dump();
  EXPECT_EQ(steps.front()["action"], "Adjust");
  ASSERT_FALSE(steps.front()["ratings"].empty()) << j.dump();
  for (const auto& rating : steps.front()["ratings"]) EXPECT_EQ(rating, "Perfect") << j.dump();
  EXPECT_EQ(steps.back()["action"], "Accessory");
  EXPECT_TRUE(steps.back()["ratings"].empty());
  EXPECT_FALSE(steps.back()["choices"].empty()) << j.dump();
  // One printed line per step, then the level's summary.
  EXPECT_TRUE(Has(r.output, "autoplay: Tutorial 1 step 1 Adjust: Perfect")) << r.output;
  EXPECT_TRUE(Has(r.output, "autoplay: Tutorial 1 step 2 Accessory: Top ")) << r.output;
  EXPECT_TRUE(AutoplayLevelSucceeded(r.output, 1, "Tutorial 1", 2)) << r.output;
}

// A run cut short before the bot is done says where it stopped and exits 3.
TEST(AutoplayProgram, ARunEndedBeforeTheBotIsDoneReportsWhereItStopped) {
  TempDir d;
  const std::string report = d.path + "/report.json";
  ProgramResult r = RunAtelier({"--headless", "--autoplay", "1", "--report", report, "--data", d.path, "--frames", "5"});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  const nlohmann::json run = nlohmann::json::parse(ReadFile(report), nullptr, false);
  ASSERT_TRUE(run.is_object()) << ReadFile(report);
  ASSERT_EQ(run["levels"].size(), 1u) << run.dump();
  const nlohmann::json& j = run["levels"][0];
  EXPECT_EQ(j["steps"].size(), 0u);
  EXPECT_EQ(j["stuck"], "the run ended before the bot was done") << j.dump();
  EXPECT_TRUE(Has(r.output, "stuck: the run ended before the bot was done")) << r.output;
}

// A report that cannot be written is not a success, even when the play went well.
TEST(AutoplayProgram, AReportThatCannotBeWrittenFailsTheRun) {
  TempDir d;
  const std::string report = d.path + "/missing-dir/report.json";
  ProgramResult r = RunAtelier({"--headless", "--autoplay", "1", "--report", report, "--data", d.path});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(Has(r.output, "[error] autoplay: cannot write the report to '" + report + "'")) << r.output;
  EXPECT_TRUE(AutoplayLevelSucceeded(r.output, 1, "Tutorial 1", 2)) << r.output;
}

