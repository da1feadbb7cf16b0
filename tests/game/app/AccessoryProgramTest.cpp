// The accessory step of the whole program, played by the autoplay bot on the item panel: coins buy
// on the spot, a video pays for what the coins cannot when the ads policy lets it, and the step
// finishes under every policy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

struct StepRun {
  ProgramResult result;
  nlohmann::json report;
  std::string db;
  // The accessory step's choices (empty when the report has none).
  nlohmann::json choices = nlohmann::json::array();
};

// Plays the first level with `policy`; `coins` >= 0 replaces the welcome gift beforehand (a player
// who has spent everything).
StepRun PlayFirstLevel(const TempDir& d, const std::string& policy, int coins = -1) {
  StepRun run;
  run.db = d.path + "/settings.db";
  if (coins >= 0) {
    EXPECT_TRUE(StoreInt(run.db, "FirstLoad", 1));  // the gift was given long ago
    EXPECT_TRUE(StoreInt(run.db, "Currency", coins));
  }
  const std::string report = d.path + "/report.json";
  run.result = RunAtelier({"--headless", "--autoplay", "1", "--ads", policy, "--data", d.path, "--report", report});
  const nlohmann::json whole = nlohmann::json::parse(ReadFile(report), nullptr, false);
  if (whole.is_object() && whole["levels"].is_array() && !whole["levels"].empty()) run.report = whole["levels"][0];
  if (run.report.is_object() && !run.report["steps"].empty() && run.report["steps"].back()["action"] == "Accessory")
    run.choices = run.report["steps"].back()["choices"];
  return run;
}

std::vector<std::string> Paid(const nlohmann::json& choices, const std::string& how) {
  std::vector<std::string> out;
  for (const auto& c : choices)
    if (c["paid"] == how) out.push_back(c["item"].get<std::string>());
  return out;
}

}  // namespace

// A fresh player without ads: every tab of the first level gets its picks (a pattern and a colour
// for each garment, an item in each accessory group), the coins pay what they can, each coin
// purchase is stored as owned, and the coins left are the gift minus what was spent (with the
// pose, when the coins still paid for one) plus the level's reward.
TEST(AccessoryProgram, WithoutAdsTheStepIsPlayedWithCoinsAndFinished) {
  TempDir d;
  const StepRun run = PlayFirstLevel(d, "unavailable");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  ASSERT_TRUE(run.report.is_object()) << run.result.output;
  EXPECT_FALSE(run.report.contains("stuck")) << run.report.dump();
  ASSERT_FALSE(run.choices.empty()) << run.report.dump();

  std::multiset<std::string> groups;
  int spent = 0;
  for (const auto& c : run.choices) {
    groups.insert(c["group"].get<std::string>());
    EXPECT_NE(c["paid"], "video") << "no ads, no video: " << c.dump();
    if (c["paid"] == "coins") {
      spent += c["price"].get<int>();
      EXPECT_GT(c["price"].get<int>(), 0) << c.dump();
      EXPECT_EQ(StoredInt(run.db, c["item"].get<std::string>() + "_unlocked"), 1) << c.dump();
    } else {
      EXPECT_EQ(c["paid"], "free") << c.dump();
    }
  }
  // Tutorial 1: the top's and the skirt's patterns and colours, shoes and bags.
  EXPECT_EQ(groups, (std::multiset<std::string>{"Top", "Top", "Skirt", "Skirt", "Shoes", "Bags"})) << run.report.dump();
  EXPECT_FALSE(Paid(run.choices, "coins").empty()) << "the gift buys something: " << run.report.dump();
  const nlohmann::json& pose = run.report["pose"];
  if (pose.value("paid", "") == "coins") spent += pose["price"].get<int>();
  EXPECT_EQ(run.report["coinsSpent"], spent);
  EXPECT_EQ(run.report["reward"], 120);
  EXPECT_EQ(run.report["currency"], 200 - spent + 120);
  EXPECT_EQ(StoredInt(run.db, "Currency"), 200 - spent + 120);
  // The step was validated and the level went on to its ending.
  EXPECT_TRUE(Has(run.result.output, "Tutorial 1 step 2 Accessory: Top ")) << run.result.output;
  EXPECT_TRUE(AutoplayLevelSucceeded(run.result.output, 1, "Tutorial 1", 2)) << run.result.output;
  const std::string analytics = ReadFile(d.path + "/analytics.jsonl");
  EXPECT_TRUE(Has(analytics, "\"Accessory:BuyingCurrency:")) << analytics;
}

// Without coins, a completed video takes a locked item and stores it as owned; a skipped one takes
// nothing, and the step still finishes on what is free.
TEST(AccessoryProgram, WithoutCoinsOnlyACompletedVideoUnlocks) {
  struct Case {
    const char* policy;
    bool videos;
  };
  for (const Case& c : {Case{"complete", true}, Case{"skip", false}}) {
    SCOPED_TRACE(c.policy);
    TempDir d;
    const StepRun run = PlayFirstLevel(d, c.policy, 0);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_FALSE(run.report.contains("stuck")) << run.report.dump();
    ASSERT_FALSE(run.choices.empty()) << run.report.dump();
    EXPECT_TRUE(Paid(run.choices, "coins").empty()) << run.report.dump();
    EXPECT_EQ(run.report["coinsSpent"], 0);
    EXPECT_EQ(StoredInt(run.db, "Currency"), run.report["reward"].get<int>()) << "the reward alone";
    const std::vector<std::string> videos = Paid(run.choices, "video");
    EXPECT_EQ(!videos.empty(), c.videos) << run.report.dump();
    for (const std::string& item : videos) EXPECT_EQ(StoredInt(run.db, item + "_unlocked"), 1) << item;
    const std::string analytics = ReadFile(d.path + "/analytics.jsonl");
    EXPECT_EQ(Has(analytics, "\"Accessory:BuyingRV:"), c.videos) << analytics;
    EXPECT_TRUE(AutoplayLevelSucceeded(run.result.output, 1, "Tutorial 1", 2)) << run.result.output;
  }
}
