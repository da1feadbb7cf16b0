// The boot scene from start to the level scene: the publisher SDK's notifications, the A/B variant
// and its analytics dimension, the level pipeline, the asynchronous load with its bar, and the
// framework loader's own paths (remote fetched, time-out) that the game's boot switches off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/CustomEntryLoader.h"
#include "game/leveling/DemoLevelingVariables.h"
#include "game/remote/Remote.h"
#include "game/services/CustomAds.h"
#include "tests/game/support/BootContentFixture.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;
using engine::PlayerPrefs::SetInt;

// A level scene that opens a second scene next to itself while it is created, as the meta
// variants' level scenes open their room.
class BootTestRoomOpener : public engine::Component {
  ATELIER_OBJECT(BootTestRoomOpener, engine::Component)
 public:
  void Awake() override {
    // Additive mode keeps the level scene loaded beside the room. This runs while the level
    // scene's objects are still being created, so both scenes exist once the boot's load is done.
    engine::SceneManager::LoadSceneFromJson(R"({"objects": [{"name": "Room"}]})", "scenes/Room.scene.json",
                                            engine::LoadSceneMode::Additive);
  }
};
// Scene JSON can name the component by this type, as the two-scene test below does. The body is
// empty because there are no fields to set from JSON.
ATELIER_REFLECT(BootTestRoomOpener) {}

namespace {

// Loads the boot scene and runs frames until it is gone (at most `maxFrames`), recording the bar's
// width after each frame while it exists.
struct BootRun {
  // One entry per frame that the bar outlived, so there can be fewer entries than frames.
  std::vector<float> widths;
  int frames = 0;
};

// Preferences, SDK settings and content options must be in place before the call, because the boot
// scene is loaded at once. If the boot never ends, the loop stops at maxFrames and the caller's
// check of the active scene fails.
BootRun RunBoot(TestWorld& w, int maxFrames = 120) {
  BootRun run;
  EXPECT_TRUE(engine::SceneManager::LoadScene(0));
  // The reference is tested before each reading because the bar is destroyed with the boot scene,
  // in the middle of the run.
  engine::Ref<engine::RectTransform> gauge = engine::FindObjectOfType<CustomEntryLoader>()->_gauge;
  while (run.frames < maxFrames && ActiveSceneName() == "Boot") {
    w.Frame();
    ++run.frames;
    if (gauge) run.widths.push_back(gauge->sizeDelta().x);
  }
  return run;
}

// Returns the events as the raw lines that were sent, in order. Comparing the whole list therefore
// also proves that the dimension was sent exactly once.
std::vector<std::string> DimensionValues() {
  std::vector<std::string> out;
  for (const engine::AnalyticsEvent& e : engine::Analytics::EventsNamed("dimension")) out.push_back(e.line);
  return out;
}

}  // namespace

// No frame runs between the load and the checks, so everything seen here was done while the scene
// was created. The loader must remember the designer's width before it sets the bar to 0, or there
// would be no full width to grow back to.
TEST(BootSequence, CreationCapturesTheFullBarAndEmptiesIt) {
  TestWorld w;
  BootContent content(w);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  auto* loader = engine::FindObjectOfType<CustomEntryLoader>();
  ASSERT_NE(loader, nullptr) << w.log().Dump();
  EXPECT_EQ(loader->_gaugeSize.x, 800);
  EXPECT_EQ(loader->_gaugeSize.y, 48);
  EXPECT_EQ(loader->_gauge->sizeDelta().x, 0);
  EXPECT_EQ(loader->_gauge->sizeDelta().y, 48);
}

// With 2 tutorials and 3 looping scenes, stored level 3 maps to looping scene 3 - 2 = 1, "Game
// 16". The failed SDK result must not hold the boot back: the load waits for the SDK to be ready,
// not for it to succeed.
TEST(BootSequence, WaitsForTheSdkWithoutTimeOutThenLoadsTheStoredLevel) {
  TestWorld w;
  BootContent content(w);
  SetInt("LEVEL_ID", 3);
  // A slow SDK whose start failed: well past the framework's 5 s time-out, and no ads.
  engine::PublisherSdk::SetFramesUntilLoaded(600);
  engine::PublisherSdk::SetLoadedResult(false, 7);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  engine::Ref<engine::RectTransform> gauge = engine::FindObjectOfType<CustomEntryLoader>()->_gauge;
  // The first frame runs the loader's Start, which initialises the SDK; the wait is counted from
  // there.
  w.Frame();
  EXPECT_TRUE(engine::PublisherSdk::IsInitialized());
  w.Seconds(9.0f);
  EXPECT_EQ(ActiveSceneName(), "Boot") << "no time-out: the boot waits for the SDK";
  EXPECT_EQ(gauge->sizeDelta().x, 0) << "the bar stays empty while waiting";
  EXPECT_FALSE(w.log().Has("Advanced EntryLoader")) << w.log().Dump();
  // The variant is not reported either until the SDK is ready.
  EXPECT_TRUE(DimensionValues().empty());

  std::vector<float> widths;
  // The same loop as in RunBoot, which cannot be used here because it would load the boot scene a
  // second time.
  for (int i = 0; i < 120 && ActiveSceneName() == "Boot"; ++i) {
    w.Frame();
    if (gauge) widths.push_back(gauge->sizeDelta().x);
  }
  EXPECT_TRUE(engine::PublisherSdk::IsReady());
  ASSERT_EQ(ActiveSceneName(), "Game 16") << w.log().Dump();
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1) << "the single-mode load replaced the boot scene";
  EXPECT_TRUE(w.log().Has("AdvancedEntryLoader : loading Looping scene , current index :3, LoopingScenes count : 3, "
                          "scenes/Game 16.scene.json"))
      << w.log().Dump();
  EXPECT_EQ(DimensionValues(), std::vector<std::string>{
                                   R"({"service":"primary","event":"dimension","index":1,"value":"Control"})"});
  // The bar followed the load: growing, never past the full width, the height untouched.
  bool between = false;
  // The first width has no predecessor, so the comparison starts at the second.
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(widths[i], widths[i - 1]);
    }
    EXPECT_LE(widths[i], 800.0f);
    // Without this a bar that jumped straight from 0 to 800 would pass the two checks above.
    between = between || (widths[i] > 0 && widths[i] < 800);
  }
  EXPECT_TRUE(between) << "the bar showed the progress part-way";
  // The Remote stays for the whole process.
  EXPECT_NE(BaseTemplate::Remote::Instance(), nullptr);
}

// The remote "Decoration" wins over the stored "DefaultAB", and with neither the variant is
// Control. The values map 0 to Control, 1 to CityMeta and 2 to CityMetaDecoration, so a stored 2
// with a remote "1" reports CityMeta.
TEST(BootSequence, VariantAndAnalyticsDimension) {
  struct Case {
    int storedDefault;  // -1: no "DefaultAB"
    const char* remote;  // remote "Decoration"; null: none
    const char* dimension;
  };
  for (const Case& c : {Case{-1, nullptr, "Control"}, Case{2, nullptr, "CityMetaDecoration"},
                        Case{1, nullptr, "CityMeta"}, Case{2, "1", "CityMeta"},
                        Case{0, "2", "CityMetaDecoration"}}) {
    TestWorld w;
    BootContent content(w);
    // For -1 the key is left out altogether, which is not the same as a stored 0.
    if (c.storedDefault >= 0) SetInt("DefaultAB", c.storedDefault);
    if (c.remote) engine::PublisherSdk::SetRemoteOverride("Decoration", c.remote);
    RunBoot(w);
    // The variant changes the reported dimension but not the level scene: level 0 is the first
    // tutorial in each case.
    EXPECT_EQ(ActiveSceneName(), "Tuto A") << c.dimension;
    EXPECT_EQ(DimensionValues(), std::vector<std::string>{std::string(R"({"service":"primary","event":"dimension","index":1,"value":")") +
                                                          c.dimension + "\"}"})
        << c.storedDefault << " / " << (c.remote ? c.remote : "none");
  }
}

// With "Game 16" gone the looping list is "Game 15", "Game 17". Level 3 still maps to position 3 -
// 2 = 1, which is now "Game 17".
TEST(BootSequence, BannedSceneIsSkipped) {
  TestWorld w;
  BootContent content(w);
  // Stored before the run because the boot scene brings its own Remote, which has to find the ban
  // before the level is chosen.
  SetInt("fetched_once", 1);
  engine::PlayerPrefs::SetString("banned_lvl1", "Game 16");
  SetInt("LEVEL_ID", 3);
  RunBoot(w);
  EXPECT_EQ(ActiveSceneName(), "Game 17") << w.log().Dump();
  EXPECT_TRUE(w.log().Has("AdvancedEntryLoader : loading Looping scene , current index :3, LoopingScenes count : 2, "
                          "scenes/Game 17.scene.json"))
      << w.log().Dump();
}

// Level 5 would map to (5 - 2) mod 3 = 0, "Game 15", through the pipeline. Ending in build index 1
// for both levels shows that the progress plays no part when ReloadSameScene is set.
TEST(BootSequence, ReloadSameSceneLoadsTheFirstLevelSceneWhateverTheProgress) {
  for (int level : {0, 5}) {
    TestWorld w;
    BootContentOptions options;
    options.reloadSameScene = true;
    BootContent content(w, options);
    SetInt("LEVEL_ID", level);
    RunBoot(w);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1) << "level " << level;
    EXPECT_EQ(ActiveSceneName(), "Tuto A");
    EXPECT_FALSE(w.log().Has("AdvancedEntryLoader : loading")) << "the pipeline's lists are not read";
  }
}

TEST(BootSequence, WithTwoLoadedScenesTheSecondBecomesActive) {
  TestWorld w;
  BootContentOptions options;
  // The text begins with a comma because it is inserted after objects the scene already has.
  options.game15Objects = R"(, {"name": "Opener", "components": [{"type": "BootTestRoomOpener"}]})";
  BootContent content(w, options);
  // Level 2 is the first one after the 2 tutorials, so it loads "Game 15", the scene that carries
  // the opener.
  SetInt("LEVEL_ID", 2);
  RunBoot(w);
  ASSERT_EQ(engine::SceneManager::sceneCount(), 2) << w.log().Dump();
  // The level scene keeps the first place, and the scene at index 1 is the one made active.
  EXPECT_EQ(engine::SceneManager::GetSceneAt(0)->name(), "Game 15");
  EXPECT_EQ(ActiveSceneName(), "Room");
}

// Loaded and ready are two separate notifications, and only ready starts the load. Loaded falls on
// frame 1 + 3 = 4 and ready on frame 6, so after 5 frames the boot is between the two.
TEST(BootSequence, LoadedNotificationAloneDoesNotLoad) {
  TestWorld w;
  BootContent content(w);
  engine::PublisherSdk::SetFramesUntilLoaded(3);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  // Start (frame 1) initialises; loaded comes 3 frames later, ready two frames after that.
  w.Frames(5);
  EXPECT_FALSE(engine::PublisherSdk::IsReady());
  EXPECT_EQ(ActiveSceneName(), "Boot");
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
  // Enough frames for the ready notification and for the asynchronous load that follows it.
  w.Frames(30);
  EXPECT_EQ(ActiveSceneName(), "Tuto A");
}

// ---------------------------------------------------------------- the framework loader

namespace {

// A framework loader (not the game's) added to the test scene.
BaseTemplate::AdvancedEntryLoader* FrameworkLoader(TestWorld& w, int firstSceneIndex = 1) {
  // The fields are filled in after the component is created but before a frame runs, which is
  // early enough because the loader does its work from Start on. The BootContent must already
  // exist, since the variables asset is loaded from it.
  auto* loader = w.Object("Loader")->AddComponent<BaseTemplate::AdvancedEntryLoader>();
  loader->_levelVariable = engine::AssetDatabase::Load<BaseTemplate::Leveling::DemoLevelingVariables>(BootContent::kVariables);
  // This is the build index loaded when ReloadSameScene is set; otherwise the pipeline chooses the
  // scene.
  loader->_firstSceneIndex = firstSceneIndex;
  return loader;
}

}  // namespace

// With no Remote there is nothing to wait for, so the load begins in Start. Level 1 gives "Tuto B"
// through the pipeline, while the reload case ignores it and takes build index 3, "Game 15".
TEST(FrameworkEntryLoader, WithoutRemoteLoadsAtStart) {
  struct Case {
    bool reload;
    std::string scene;
    std::vector<std::string> logs;
  };
  for (const Case& c : {Case{false, "Tuto B",
                             {"Advanced EntryLoader : Load reload : False",
                              "AdvancedEntryLoader : loading tutorial scene , current index :1, TutorialScenes count : 2, "
                              "scenes/Tuto B.scene.json",
                              "Advanced EntryLoader : loading with scene name scenes/Tuto B.scene.json"}},
                        Case{true, "Game 15", {"Advanced EntryLoader : Load reload : True"}}}) {
    TestWorld w;
    BootContentOptions options;
    options.reloadSameScene = c.reload;
    BootContent content(w, options);
    SetInt("LEVEL_ID", 1);
    FrameworkLoader(w, 3);
    w.Frames(2);
    EXPECT_EQ(ActiveSceneName(), c.scene) << w.log().Dump();
    std::vector<std::string> lines;
    // The shorter word matches both prefixes, "AdvancedEntryLoader" and "Advanced EntryLoader".
    // The full list is compared, so the order counts and an additional line fails the test.
    for (const auto& l : w.log().lines())
      if (l.text.find("EntryLoader") != std::string::npos) lines.push_back(l.text);
    EXPECT_EQ(lines, c.logs);
  }
}

// Each half has a world of its own, because the loader loads once and then stops listening. The
// first is released by the fetch, the second only by the clock.
TEST(FrameworkEntryLoader, WithRemoteLoadsWhenFetchedOrAtTheTimeOut) {
  {
    TestWorld w;
    BootContent content(w);
    w.Object("Remote")->AddComponent<BaseTemplate::Remote>();
    FrameworkLoader(w);
    // Well below the time-out, so staying in the test scene means the loader is waiting and not
    // that it is merely slow.
    w.Frames(10);
    EXPECT_EQ(ActiveSceneName(), "Test") << "waits for the remote values";
    BaseTemplate::Remote::Instance()->OnRemoteFetched.Invoke();
    w.Frame();
    EXPECT_EQ(ActiveSceneName(), "Tuto A");
    ASSERT_GE(w.log().lines().size(), 2u);
    EXPECT_TRUE(w.log().Has("Advanced EntryLoader : loading (remote fetched")) << w.log().Dump();
    // Loading unsubscribed the loader: a second fetch does nothing.
    w.log().Clear();
    BaseTemplate::Remote::Instance()->OnRemoteFetched.Invoke();
    EXPECT_FALSE(w.log().Has("Advanced EntryLoader"));
  }
  {
    TestWorld w;
    BootContent content(w);
    w.Object("Remote")->AddComponent<BaseTemplate::Remote>();
    FrameworkLoader(w);
    w.Seconds(4.9f);
    EXPECT_EQ(ActiveSceneName(), "Test");
    // 4.9 + 0.2 = 5.1 seconds, just past the 5 second limit.
    w.Seconds(0.2f);
    EXPECT_EQ(ActiveSceneName(), "Tuto A") << "the time-out of the fixed-rate step loads";
  }
}

// The game's loader still receives the notification and logs it, but does not go on to load. The
// SDK is kept from becoming ready for 600 frames, so nothing else could start a load during the
// test.
TEST(FrameworkEntryLoader, TheGameBootIgnoresRemoteFetched) {
  TestWorld w;
  BootContent content(w);
  engine::PublisherSdk::SetFramesUntilLoaded(600);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  // Gives the loader time to start and subscribe before the notification is sent by hand.
  w.Frames(3);
  BaseTemplate::Remote::Instance()->OnRemoteFetched.Invoke();
  w.Frames(3);
  EXPECT_TRUE(w.log().Has("Advanced EntryLoader : loading (remote fetched"));
  // The load itself writes this line, so its absence shows that no load was begun.
  EXPECT_FALSE(w.log().Has("Advanced EntryLoader : Load reload"));
  EXPECT_EQ(ActiveSceneName(), "Boot");
}

TEST(BootSequence, TheSdksLoadedResultDecidesWhetherAdsAreActive) {
  for (bool success : {true, false}) {
    TestWorld w;
    BootContent content(w);
    // Starts from the opposite of the expected value, so the check passes only if the notification
    // really sets the flag.
    CustomAds::AreAdsActive = !success;
    engine::PublisherSdk::SetLoadedResult(success, success ? 0 : 3);
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    w.Frames(3);  // loaded comes two frames after the start
    EXPECT_EQ(CustomAds::AreAdsActive, success);
    // The flag is static and outlives the world, so it is put back before the next case or test.
    CustomAds::ResetProcessState();
  }
}
