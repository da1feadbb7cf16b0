// The level-to-scene mapping of the boot loader: tutorial scenes once, then the looping scenes
// forever, minus the scenes banned by the remote values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "game/boot/AdvancedEntryLoader.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/remote/Remote.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using BaseTemplate::AdvancedEntryLoader;

namespace {

// Builds the list in the order of the names, and that order is what the index lookups below count
// along.
std::vector<SceneReference> Scenes(const std::vector<std::string>& names) {
  std::vector<SceneReference> out;
  for (const std::string& n : names) out.push_back({"scenes/" + n + ".scene.json"});
  return out;
}

// Has the same shape as the paths made by Scenes(), so a returned path can be compared with a bare
// scene name.
std::string Path(const std::string& name) { return "scenes/" + name + ".scene.json"; }

// A Remote as a previous build would have left it: stored banned levels, fetched once.
BaseTemplate::Remote* RemoteWithBans(TestWorld& w, const std::string& banned1, const std::string& banned2 = "") {
  // The preferences are written before the component is added, so a Remote that reads them while
  // it is created already finds them.
  engine::PlayerPrefs::SetInt("fetched_once", 1);
  engine::PlayerPrefs::SetString("banned_lvl1", banned1);
  engine::PlayerPrefs::SetString("banned_lvl2", banned2);
  return w.Object("Remote")->AddComponent<BaseTemplate::Remote>();
}

}  // namespace

// An index below the number of tutorials picks a tutorial. The rest picks a looping scene by
// (index - tutorials) mod loopings: with 3 tutorials and 10 looping scenes, index 25 gives 22 mod
// 10 = 2, "Game 2". The log says "With loop" from the second pass on, when index - tutorials has
// reached the number of looping scenes.
TEST(BootPipeline, TutorialThenLoopingThenLoopingAgain) {
  struct Case {
    int tutorials;
    int loopings;
    int index;
    std::string scene;
    std::string log;
  };
  // The rows sit on both sides of each border: with 3 tutorials and 2 looping scenes, 2 is the
  // last tutorial, 3 and 4 are the first pass and 5 and 6 the second. The last row has no
  // tutorials and one looping scene, which every index must reach.
  const std::vector<Case> cases = {
      {3, 2, 0, "Tuto 0",
       "AdvancedEntryLoader : loading tutorial scene , current index :0, TutorialScenes count : 3, scenes/Tuto 0.scene.json"},
      {3, 2, 2, "Tuto 2",
       "AdvancedEntryLoader : loading tutorial scene , current index :2, TutorialScenes count : 3, scenes/Tuto 2.scene.json"},
      {3, 2, 3, "Game 0",
       "AdvancedEntryLoader : loading Looping scene , current index :3, LoopingScenes count : 2, scenes/Game 0.scene.json"},
      {3, 2, 4, "Game 1",
       "AdvancedEntryLoader : loading Looping scene , current index :4, LoopingScenes count : 2, scenes/Game 1.scene.json"},
      {3, 2, 5, "Game 0",
       "AdvancedEntryLoader : loading Looping (With loop) scene , current index :5, LoopingScenes count : 2, "
       "scenes/Game 0.scene.json"},
      {3, 2, 6, "Game 1",
       "AdvancedEntryLoader : loading Looping (With loop) scene , current index :6, LoopingScenes count : 2, "
       "scenes/Game 1.scene.json"},
      {3, 10, 13, "Game 0",
       "AdvancedEntryLoader : loading Looping (With loop) scene , current index :13, LoopingScenes count : 10, "
       "scenes/Game 0.scene.json"},
      {3, 10, 25, "Game 2",
       "AdvancedEntryLoader : loading Looping (With loop) scene , current index :25, LoopingScenes count : 10, "
       "scenes/Game 2.scene.json"},
      {0, 1, 7, "Game 0",
       "AdvancedEntryLoader : loading Looping (With loop) scene , current index :7, LoopingScenes count : 1, "
       "scenes/Game 0.scene.json"},
  };
  for (const Case& c : cases) {
    // A new world for each case starts with a log of its own, which the check for exactly one line
    // depends on.
    TestWorld w;
    std::vector<std::string> tutorials, loopings;
    for (int i = 0; i < c.tutorials; ++i) tutorials.push_back("Tuto " + std::to_string(i));
    for (int i = 0; i < c.loopings; ++i) loopings.push_back("Game " + std::to_string(i));
    EXPECT_EQ(AdvancedEntryLoader::GetScenePath(Scenes(tutorials), Scenes(loopings), c.index), Path(c.scene))
        << "index " << c.index;
    // Stops the test here when the log is empty, since the next line reads its first entry.
    ASSERT_EQ(w.log().lines().size(), 1u) << w.log().Dump();
    EXPECT_EQ(w.log().lines()[0].text, c.log);
  }
}

// Without an index the overload takes the level from "LEVEL_ID"; an index given by the caller wins
// over it. Stored level 3 gives 3 - 2 = 1, "Game 1", while the explicit 4 gives (4 - 2) mod 2 = 0,
// "Game 0", with 3 still stored.
TEST(BootPipeline, ThePipelineMapsTheStoredProgress) {
  TestWorld w;
  LevelPipelineScriptable pipeline;
  pipeline.TutorialScenes = Scenes({"Tuto 0", "Tuto 1"});
  pipeline.LoopingScenes = Scenes({"Game 0", "Game 1"});
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(&pipeline), Path("Tuto 0")) << "no progress stored: level 0";
  engine::PlayerPrefs::SetInt("LEVEL_ID", 3);
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(&pipeline), Path("Game 1"));
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(&pipeline, 4), Path("Game 0"));
}

// The ban is applied to both lists before the index is mapped, so the counts shrink to 1 tutorial
// and 2 looping scenes. Index 1 then becomes looping scene 0, index 2 becomes looping scene 1, and
// index 3 wraps to (3 - 1) mod 2 = 0.
TEST(BootPipeline, ABannedSceneLeavesBothListsAndLaterLevelsMoveUp) {
  TestWorld w;
  const auto tutorials = Scenes({"Tuto 0", "Game 16"});
  const auto loopings = Scenes({"Game 15", "Game 16", "Game 17"});
  // Before any ban: index 1 is the tutorial "Game 16", index 3 the looping one.
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(tutorials, loopings, 1), Path("Game 16"));
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(tutorials, loopings, 3), Path("Game 16"));

  RemoteWithBans(w, "Game 16");
  // Drops the lines of the lookups made before the ban, so the log checks below can only match
  // later ones.
  w.log().Clear();
  EXPECT_EQ(AdvancedEntryLoader::RemoveBannedScenes(loopings).size(), 2u);
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(tutorials, loopings, 1), Path("Game 15"));
  EXPECT_TRUE(w.log().Has("AdvancedEntryLoader : loading Looping scene , current index :1, LoopingScenes count : 2, "
                          "scenes/Game 15.scene.json"))
      << w.log().Dump();
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(tutorials, loopings, 2), Path("Game 17"));
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(tutorials, loopings, 3), Path("Game 15"));
  EXPECT_TRUE(w.log().Has("AdvancedEntryLoader : loading Looping (With loop) scene , current index :3, "
                          "LoopingScenes count : 2, scenes/Game 15.scene.json"))
      << w.log().Dump();
}

// A scene is banned when its file name, without folder and ".scene.json", equals one whole piece
// of either value. Pieces are compared exactly: "Game 3, Game 16" yields " Game 16" with a leading
// space, which matches nothing.
TEST(BootPipeline, BannedLevelsAreTheCommaSeparatedNamesOfBothValues) {
  struct Case {
    const char* label;
    bool remote;
    std::string banned1, banned2;
    std::string path;
    bool banned;
  };
  const std::vector<Case> cases = {
      {"no Remote: nothing banned", false, "", "", "scenes/Game 16.scene.json", false},
      {"nothing fetched: nothing banned", true, "", "", "scenes/Game 16.scene.json", false},
      {"the file name", true, "Game 16", "", "scenes/Game 16.scene.json", true},
      {"without its folder", true, "Game 16", "", "scenes/levels/Game 16.scene.json", true},
      {"not a prefix", true, "Game 1", "", "scenes/Game 16.scene.json", false},
      {"a piece of the first value", true, "Game 3,Game 16", "", "scenes/Game 16.scene.json", true},
      {"the second value", true, "Game 3", "Game 16", "scenes/Game 16.scene.json", true},
      {"pieces are not trimmed", true, "Game 3, Game 16", "", "scenes/Game 16.scene.json", false},
      {"the whole path is not a name", true, "scenes/Game 16.scene.json", "", "scenes/Game 16.scene.json", false},
  };
  for (const Case& c : cases) {
    TestWorld w;
    if (c.remote) {
      // With both values empty no key is stored at all, not even "fetched_once", so this is a
      // Remote that has never fetched anything.
      if (c.banned1.empty() && c.banned2.empty()) w.Object("Remote")->AddComponent<BaseTemplate::Remote>();
      else RemoteWithBans(w, c.banned1, c.banned2);
    }
    EXPECT_EQ(AdvancedEntryLoader::IsLevelBanned(c.path), c.banned) << c.label;
  }
}

// When no scene is left for a level the result is an empty path, which callers have to expect. An
// empty looping list, a list emptied by bans and a null pipeline all end this way.
TEST(BootPipeline, NoSceneForALevelIsAnErrorNotACrash) {
  TestWorld w;
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(Scenes({"Tuto 0"}), {}, 1), "");
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "no looping scene for level 1")) << w.log().Dump();
  // Every looping scene banned is the same as none.
  RemoteWithBans(w, "Game 0");
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath({}, Scenes({"Game 0"}), 0), "");
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(nullptr, 0), "");
  // A stored progress below 0 plays level 0.
  w.log().Clear();
  // The ban on "Game 0" still holds in this world, but it does not matter: the index is raised to
  // 0, and level 0 is the tutorial.
  EXPECT_EQ(AdvancedEntryLoader::GetScenePath(Scenes({"Tuto 0"}), Scenes({"Game 0"}), -3), Path("Tuto 0"));
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "level index -3 is negative")) << w.log().Dump();
}
