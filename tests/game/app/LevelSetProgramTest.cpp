// The whole level set played by the autoplay bot on a fresh player: every tutorial and looping
// scene of the game's level pipeline once, in order, each ending in success with its reward, its
// photo and its post; then, with every video completed, the rewards tripled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

// The scene names of the pipeline's tutorial list, or of its tutorial and looping lists, in play
// order.
std::vector<std::string> PipelineScenes(bool withLooping) {
  const nlohmann::json pipeline =
      nlohmann::json::parse(ReadFile(GameContentDir() + "/data/leveling/LevelPipeline.asset.json"), nullptr, false);
  std::vector<std::string> names;
  if (!pipeline.is_object()) return names;
  for (const char* list : {"TutorialScenes", "LoopingScenes"}) {
    if (!withLooping && std::string(list) == "LoopingScenes") break;
    for (const nlohmann::json& scene : pipeline.value(list, nlohmann::json::array()))
      names.push_back(std::filesystem::path(scene.value("scenePath", "")).stem().stem().string());
  }
  return names;
}

struct SetRun {
  ProgramResult result;
  nlohmann::json report;
  std::string db;
};

SetRun PlayTheSet(const TempDir& d, size_t levels, const std::string& ads) {
  SetRun run;
  run.db = d.path + "/settings.db";
  const std::string report = d.path + "/report.json";
  run.result = RunAtelier({"--headless", "--autoplay", std::to_string(levels), "--ads", ads, "--data", d.path,
                           "--report", report});
  run.report = nlohmann::json::parse(ReadFile(report), nullptr, false);
  return run;
}

// JPEG files of the folder that begin with the JPEG start marker and close with its end marker.
int WholeJpegFiles(const std::string& dir) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string bytes = ReadFile(entry.path().string());
    n += entry.path().extension() == ".jpg" && bytes.size() > 4 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0 &&
         bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
  }
  return n;
}

int PlainReward(int index) { return 120 + 10 * index; }

// Each level of the report: its index, its scene, SUCCESS, the reward × `factor`; and the line.
void ExpectLevelsPaid(const SetRun& run, const std::vector<std::string>& scenes, size_t levels, int factor) {
  ASSERT_TRUE(run.report.is_object()) << run.result.output;
  ASSERT_EQ(run.report["levels"].size(), levels) << run.report.dump();
  for (size_t i = 0; i < levels; ++i) {
    const nlohmann::json& level = run.report["levels"][i];
    SCOPED_TRACE(scenes[i]);
    EXPECT_EQ(level["level"], static_cast<int>(i));
    EXPECT_EQ(level["scene"], scenes[i]);
    EXPECT_EQ(level["state"], "SUCCESS") << level.dump();
    EXPECT_FALSE(level.contains("stuck")) << level.dump();
    EXPECT_EQ(level["reward"], factor * PlainReward(static_cast<int>(i)));
    EXPECT_TRUE(AutoplayLevelSucceeded(run.result.output, static_cast<int>(i) + 1, scenes[i],
                                       static_cast<int>(level["steps"].size())))
        << run.result.output;
  }
}

// The coins at the end: the start gift, the level rewards, less what the bot spent.
int ExpectedCurrency(const SetRun& run, size_t levels, int factor) {
  int coins = 200;
  for (size_t i = 0; i < levels; ++i)
    coins += factor * PlainReward(static_cast<int>(i)) - run.report["levels"][i]["coinsSpent"].get<int>();
  return coins;
}

}  // namespace

TEST(LevelSetProgram, EveryTutorialAndLoopingLevelIsPlayedOnceToItsEnd) {
  const std::vector<std::string> scenes = PipelineScenes(true);
  ASSERT_GE(scenes.size(), 3u) << "the pipeline lists its tutorials and looping scenes";
  const size_t n = scenes.size();
  TempDir d;
  const SetRun run = PlayTheSet(d, n, "unavailable");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  ExpectLevelsPaid(run, scenes, n, 1);
  EXPECT_EQ(StoredInt(run.db, "LEVEL_ID"), static_cast<int>(n));
  EXPECT_EQ(StoredInt(run.db, "InstagramPostAmount"), static_cast<int>(n));
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(StoredInt(run.db, "LevelCompleted" + std::to_string(i)), 1) << i;
  EXPECT_EQ(StoredInt(run.db, "LevelCompleted" + std::to_string(n)), -1) << "the next level is not played yet";
  EXPECT_EQ(StoredInt(run.db, "Currency"), ExpectedCurrency(run, n, 1));
  EXPECT_EQ(run.report["currency"], StoredInt(run.db, "Currency"));
  EXPECT_EQ(WholeJpegFiles(d.path + "/photos"), static_cast<int>(n));
}

// With every video completed the success screen's ×3 pays: the rewards of the tutorials and the
// first looping level tripled (those levels keep the suite's time; the plain run above covers the
// whole set).
TEST(LevelSetProgram, WithVideosCompletedEveryRewardIsTripled) {
  const std::vector<std::string> scenes = PipelineScenes(true);
  const size_t n = std::min(PipelineScenes(false).size() + 1, scenes.size());
  ASSERT_GE(n, 2u);
  TempDir d;
  const SetRun run = PlayTheSet(d, n, "complete");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  ExpectLevelsPaid(run, scenes, n, 3);
  EXPECT_EQ(StoredInt(run.db, "LEVEL_ID"), static_cast<int>(n));
  EXPECT_EQ(StoredInt(run.db, "Currency"), ExpectedCurrency(run, n, 3));
}
