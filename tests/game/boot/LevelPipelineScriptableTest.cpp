/*
 * Checks how a pipeline picks its next bonus scene and which values a new pipeline starts with.
 * Whether a scene was played is not kept in the pipeline but in the preferences, under the scene's
 * path plus "_played", so the tests write those keys and the pipeline reads them back.
 */
#include "game/boot/LevelPipelineScriptable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
namespace Prefs = engine::PlayerPrefs;

namespace {
// A pipeline with `count` bonus scenes; the listed ones are marked played.
void AddBonusScenes(LevelPipelineScriptable& p, int count, const std::vector<int>& played) {
  for (int i = 0; i < count; ++i) p.BonusScenes.push_back({"scenes/Bonus " + std::to_string(i) + ".scene.json"});
  for (int i : played) Prefs::SetInt(p.BonusScenes[static_cast<size_t>(i)].ScenePath() + "_played", 1);
}
}  // namespace

TEST(LevelPipelineScriptable, DesignerDefaults) {
  LevelPipelineScriptable p;
  EXPECT_TRUE(p.ReloadSameScene);
  EXPECT_EQ(p.BonusSceneOccurenceStep, 7);
}

// The search starts at the index, skips played scenes and wraps round to the front. When all are
// played the index alone decides: 9 mod 4 = 1.
TEST(LevelPipelineScriptable, BonusScenePicking) {
  struct Case {
    const char* label;
    int count;
    std::vector<int> played;
    int index;
    int chosen;
  };
  const std::vector<Case> cases = {
      {"the scene at the index", 4, {}, 2, 2},
      {"the next one not played", 4, {2}, 2, 3},
      {"wraps to the first not played", 4, {2, 3}, 2, 0},
      {"an index past the end starts over", 4, {0}, 9, 1},
      {"all played: index mod count", 4, {0, 1, 2, 3}, 9, 1},
  };
  for (const Case& c : cases) {
    TestWorld w;
    LevelPipelineScriptable p;
    AddBonusScenes(p, c.count, c.played);
    EXPECT_EQ(p.GetBonusSceneIndex(c.index), c.chosen) << c.label;
    EXPECT_EQ(p.GetBonusScenePath(c.index), p.BonusScenes[static_cast<size_t>(c.chosen)].ScenePath()) << c.label;
  }
}

// An empty list counts as all played. It still answers index 0, which is no valid position, so the
// empty path is the sign that there is no scene.
TEST(LevelPipelineScriptable, AllBonusScenesPlayed) {
  TestWorld w;
  LevelPipelineScriptable empty;
  EXPECT_TRUE(empty.AreAllBonusScenesPlayed());
  EXPECT_EQ(empty.GetBonusSceneIndex(3), 0);
  EXPECT_EQ(empty.GetBonusScenePath(3), "");
  LevelPipelineScriptable p;
  AddBonusScenes(p, 2, {0});
  EXPECT_FALSE(p.AreAllBonusScenesPlayed());
  Prefs::SetInt("scenes/Bonus 1.scene.json_played", 1);
  EXPECT_TRUE(p.AreAllBonusScenesPlayed());
}
