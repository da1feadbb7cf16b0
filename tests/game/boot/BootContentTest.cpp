// The game's own content (the build's content folder): valid, and playable from the boot scene to
// the main menu of the first level, into the level and on to the next level scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Validate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/remote/ABTests.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/screens/CustomSuccessView.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/MainMenuView.h"
#include "game/views/SuccessView.h"
#include "tests/game/support/BootContentFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;
using BaseTemplate::Utils::GameState;

namespace {

void Tap(engine::Vector2 screen) {
  engine::InputEvents::PointerDown(screen);
  engine::InputEvents::PointerUp(0);
}

bool RunUntilActive(TestWorld& w, const std::string& scene, int maxFrames = 120) {
  for (int i = 0; i < maxFrames && ActiveSceneName() != scene; ++i) w.Frame();
  return ActiveSceneName() == scene;
}

struct FreshFlags {
  FreshFlags() { Reset(); }
  ~FreshFlags() { Reset(); }
  static void Reset() {
    ABTests::ResetForNewLaunch();
    CustomGameManager::isGameOn = CustomGameManager::isGameEnding = CustomGameManager::isReplayingLevel = false;
  }
};

}  // namespace

TEST(GameContent, IsValid) {
  std::vector<std::string> errors = engine::ValidateContent(GameContentDir());
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  EXPECT_TRUE(errors.empty()) << all;
}

TEST(GameContent, BootThenMenuThenPlayThenContinueToTheNextLevel) {
  TestWorld w;
  FreshFlags flags;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Screen::SetSize(540, 960);
  ASSERT_EQ(engine::SceneManager::GetBuildIndexByScenePath("Boot"), 0);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  ASSERT_TRUE(RunUntilActive(w, "Tutorial 1")) << w.log().Dump();
  EXPECT_TRUE(w.log().Has("AdvancedEntryLoader : loading tutorial scene , current index :0, TutorialScenes count : 3, "
                          "scenes/Tutorial 1.scene.json"));
  EXPECT_TRUE(w.log().Has("Level 0 Ready"));
  EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << w.log().Dump();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency"), 200) << "the welcome gift";

  // The main menu is up with its level label.
  auto* menu = BaseTemplate::UI::MainMenuView::Instance();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->m_Level.get(), nullptr);
  EXPECT_EQ(menu->m_Level->text(), "LEVEL : 1");
  EXPECT_EQ(menu->Group()->alpha(), 1.0f);
  GlobalStateManager* states = GlobalStateManager::Instance();
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->CurrentGameState, GameState::MAIN_MENU);

  // The first launch opens the avatar chooser over the play area; its DONE button (bottom centre)
  // closes it. Then a tap in the middle of the screen plays.
  auto* custom = CustomMainMenuView::Find();
  ASSERT_NE(custom, nullptr);
  w.Frames(2);
  EXPECT_TRUE(custom->characterSelectionOpen());
  Tap({270, 149});
  w.Frames(3);
  EXPECT_FALSE(custom->characterSelectionOpen());
  EXPECT_EQ(states->CurrentGameState, GameState::MAIN_MENU) << "closing the chooser does not play";
  w.Seconds(CustomMainMenuView::kDefaultMinSkipDuration);  // a tap this soon after the menu showed is ignored
  Tap({270, 480});
  w.Frames(3);
  EXPECT_EQ(states->CurrentGameState, GameState::GAME);
  EXPECT_TRUE(w.log().Has("Level Started"));

  // The level is won as after the shutter: the success screen's end of level, then SUCCESS. Once
  // the reward has counted up, "No thanks" (the bottom of the reward card) takes it; then the
  // progressive unlock's "No thanks" (below its card) loads the next level scene (the bonus offer
  // only comes every seventh level).
  auto* success = engine::FindObjectOfType<CustomSuccessView>();
  ASSERT_NE(success, nullptr);
  success->EndLevel();
  w.Seconds(0.1f);
  states->ChangeGameState(GameState::SUCCESS);
  w.Seconds(5.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL_ID"), 1);
  EXPECT_TRUE(BaseTemplate::UI::SuccessView::Instance()->IsDisplayed());
  ASSERT_TRUE(CustomAds::AreRewardedVideoAvailable) << "a video is offered, so the player chooses";
  Tap({270, 180});
  w.Seconds(2.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency"), 320) << "the gift and the first level's 120";
  EXPECT_TRUE(success->IsSecondPanelShown());
  Tap({270, 252});
  ASSERT_TRUE(RunUntilActive(w, "Tutorial 2", 10)) << w.log().Dump();
  EXPECT_TRUE(w.log().Has("AdvancedEntryLoader : loading tutorial scene , current index :1, TutorialScenes count : 3, "
                          "scenes/Tutorial 2.scene.json"));
  EXPECT_TRUE(w.log().Has("Level 1 Ready"));
}

TEST(GameContent, AfterTheTutorialsTheLoopingSceneRepeats) {
  for (int level : {3, 13, 23}) {
    TestWorld w;
    FreshFlags flags;
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::PlayerPrefs::SetInt("LEVEL_ID", level);
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(RunUntilActive(w, "Game 1")) << level << "\n" << w.log().Dump();
    EXPECT_TRUE(w.log().Has("Level " + std::to_string(level) + " Ready"));
  }
}
