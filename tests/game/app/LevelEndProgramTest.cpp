// The end of a level in the whole program, played by the autoplay bot on a fresh player: a pose,
// the photo posted to the feed and written as a JPEG file, the success screen's reward (as it is,
// tripled by its video, or multiplied by the wheel) and the next level's menu; two levels in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

struct EndRun {
  ProgramResult result;
  nlohmann::json report;  // the whole run's
  std::string db;
};

EndRun Autoplay(const TempDir& d, int levels, std::vector<std::string> extra) {
  EndRun run;
  run.db = d.path + "/settings.db";
  const std::string report = d.path + "/report.json";
  std::vector<std::string> args = {"--headless", "--autoplay", std::to_string(levels), "--data", d.path, "--report", report};
  args.insert(args.end(), extra.begin(), extra.end());
  run.result = RunAtelier(args);
  run.report = nlohmann::json::parse(ReadFile(report), nullptr, false);
  return run;
}

// The stored post's members, or null.
nlohmann::json Post(const std::string& db, int index) {
  return nlohmann::json::parse(StoredString(db, "InstagramPost" + std::to_string(index)).value_or(""), nullptr, false);
}

int JpegFiles(const std::string& dir) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string bytes = ReadFile(entry.path().string());
    n += entry.path().extension() == ".jpg" && bytes.size() > 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
  }
  return n;
}

}  // namespace

// Without ads: the first level's photo is the feed's one post, its likes are those of a first post,
// the level counter moves on, the coins are the gift less what was bought plus the plain reward,
// the photo is a JPEG file, and the bot reaches the menu of level 2.
TEST(LevelEndProgram, WithoutAdsTheFirstLevelIsPostedPaidAndTheNextMenuShows) {
  TempDir d;
  const EndRun run = Autoplay(d, 1, {"--ads", "unavailable"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  ASSERT_TRUE(run.report.is_object()) << run.result.output;
  ASSERT_EQ(run.report["levels"].size(), 1u) << run.report.dump();
  const nlohmann::json& level = run.report["levels"][0];
  EXPECT_FALSE(level.contains("stuck")) << level.dump();
  EXPECT_EQ(level["reward"], 120);
  EXPECT_NE(level["pose"].value("paid", ""), "video") << level.dump();

  EXPECT_EQ(StoredInt(run.db, "InstagramPostAmount"), 1);
  EXPECT_EQ(StoredString(run.db, "InstagramPost0").value_or("").rfind(R"({"level":0,"data":)", 0), 0u);
  const nlohmann::json post = Post(run.db, 0);
  ASSERT_TRUE(post.is_object());
  const int likes = post["likes"].get<int>();
  EXPECT_GE(likes, 100);
  EXPECT_LE(likes, 199);
  EXPECT_EQ(level["likes"], likes);
  EXPECT_EQ(StoredInt(run.db, "LEVEL_ID"), 1);
  EXPECT_EQ(StoredInt(run.db, "Currency"), 200 + 120 - level["coinsSpent"].get<int>());
  EXPECT_EQ(run.report["currency"], StoredInt(run.db, "Currency"));
  EXPECT_EQ(JpegFiles(d.path + "/photos"), 1);
  EXPECT_TRUE(Has(run.result.output, "Feed: wrote the photo of level 1 to " + d.path + "/photos/")) << run.result.output;
  EXPECT_TRUE(Has(run.result.output, "autoplay: the next menu shows \"LEVEL : 2\"")) << run.result.output;
  EXPECT_TRUE(Has(AutoplayLevelLine(run.result.output, 1),
                  "; reward 120, coins " + std::to_string(StoredInt(run.db, "Currency")) + ", likes " + std::to_string(likes) + ", "))
      << run.result.output;
  EXPECT_TRUE(Has(run.result.output, "atelier: wrote the last frame to ")) << run.result.output;
}

// With videos the ×3 pays three times the reward; with the wheel the reward is the level's times
// one of the wheel's multipliers.
TEST(LevelEndProgram, TheSuccessVideoTriplesTheRewardAndTheWheelMultipliesIt) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> rewards;  // any of these
    const char* placement;
  };
  const Case cases[] = {
      {"x3", {"--ads", "complete"}, {360}, "claim_x3"},
      {"wheel", {"--ads", "complete", "--remote", "FortuneWheel=1"}, {240, 360, 480, 600}, "claim_wheel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    const EndRun run = Autoplay(d, 1, c.args);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_EQ(run.report["levels"].size(), 1u) << run.report.dump();
    const nlohmann::json& level = run.report["levels"][0];
    const int reward = level["reward"].get<int>();
    EXPECT_NE(std::find(c.rewards.begin(), c.rewards.end(), reward), c.rewards.end()) << level.dump();
    EXPECT_EQ(StoredInt(run.db, "Currency"), 200 + reward - level["coinsSpent"].get<int>());
    EXPECT_TRUE(Has(run.result.output, std::string("ads: rewarded video \"") + c.placement + "\" watched to the end"))
        << run.result.output;
  }
}

// Two levels in a row: the second post carries level 1 and the likes of a second post.
TEST(LevelEndProgram, TwoLevelsInARowPostTwoPhotos) {
  TempDir d;
  const EndRun run = Autoplay(d, 2, {"--ads", "unavailable"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  ASSERT_EQ(run.report["levels"].size(), 2u) << run.report.dump();
  EXPECT_EQ(run.report["levels"][0]["scene"], "Tutorial 1");
  EXPECT_EQ(run.report["levels"][1]["scene"], "Tutorial 2");
  EXPECT_EQ(run.report["levels"][1]["level"], 1);
  EXPECT_EQ(run.report["levels"][1]["reward"], 130);
  EXPECT_EQ(StoredInt(run.db, "InstagramPostAmount"), 2);
  const nlohmann::json post = Post(run.db, 1);
  ASSERT_TRUE(post.is_object());
  EXPECT_EQ(post["level"], 1);
  const int likes = post["likes"].get<int>();
  EXPECT_GE(likes, 400);
  EXPECT_LE(likes, 499);
  EXPECT_EQ(run.report["levels"][1]["likes"], likes);
  EXPECT_EQ(StoredInt(run.db, "LEVEL_ID"), 2);
  EXPECT_EQ(JpegFiles(d.path + "/photos"), 2);
  EXPECT_TRUE(AutoplayLevelSucceeded(run.result.output, 2, "Tutorial 2", 3)) << run.result.output;
  EXPECT_TRUE(Has(run.result.output, "autoplay: the next menu shows \"LEVEL : 3\"")) << run.result.output;
}

// A player with coins to spare buys a locked pose with them.
TEST(LevelEndProgram, CoinsToSpareBuyALockedPose) {
  TempDir d;
  ASSERT_TRUE(StoreInt(d.path + "/settings.db", "FirstLoad", 1));  // the gift was given long ago
  ASSERT_TRUE(StoreInt(d.path + "/settings.db", "Currency", 1000));
  const EndRun run = Autoplay(d, 1, {"--ads", "unavailable"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  const nlohmann::json& level = run.report["levels"][0];
  const nlohmann::json& pose = level["pose"];
  EXPECT_EQ(pose["paid"], "coins") << level.dump();
  EXPECT_GT(pose["price"].get<int>(), 0);
  EXPECT_EQ(StoredInt(run.db, pose["item"].get<std::string>() + "_unlocked"), 1) << pose.dump();
  EXPECT_EQ(StoredInt(run.db, "Currency"), 1000 - level["coinsSpent"].get<int>() + 120);
}
