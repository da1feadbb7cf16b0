// The main menu: its title, the level label written when the level is ready, and the play area
// over the centre of the screen that enters GAME, in both menu variants.
#include "game/views/MainMenuView.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Event.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/CanvasGroup.h"
#include "game/views/MainMenuViewLabel.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/support/ViewSceneFixture.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using atelier::test::ViewScenes;
using BaseTemplate::UI::TitleDisplayMode;
using BaseTemplate::Utils::GameState;
using engine::LogLevel;

namespace {

// Runs the menu inside a full level scene and counts the changes to GAME, so a test can tell one
// start from two or from none. The tests set the stored level and scenes.options, call Load, then
// act through taps or direct calls and read the state, the log and the counter.
class MainMenuFlow : public ::testing::Test {
 protected:
  MainMenuFlow() {
    changes = GlobalStateManager::OnGameStateChanged.Subscribe([this](GameState s) {
      if (s == GameState::GAME) ++gameEntered;
    });
  }
  TestWorld world;
  ViewScenes scenes{world};
  int gameEntered = 0;
  // Declared last and so destroyed first: the handler captures this and must not outlive the
  // counter it increments.
  engine::Subscription changes;
};

}  // namespace

// The stored level counts from zero and the label from one, so a stored 4 reads "LEVEL : 5". The
// bonus text replaces prefix and number together.
TEST_F(MainMenuFlow, TheLevelLabelShowsTheLevelFromOneOrBonusLevel) {
  struct Case {
    int storedLevel;
    bool bonus;
    bool labelMenu;
    const char* prefix;
    const char* label;
  };
  const Case cases[] = {
      {0, false, false, nullptr, "LEVEL : 1"},
      {4, false, false, nullptr, "LEVEL : 5"},
      {4, false, false, "Day ", "Day 5"},
      {0, true, false, nullptr, "BONUS LEVEL"},
      {0, false, true, nullptr, "LEVEL : 1"},
      {6, true, true, nullptr, "LEVEL : 7"},  // the LabelText menu has no bonus text
  };
  for (const Case& c : cases) {
    // The stored level and the options have to be in place before Load, because the label is
    // written while the level gets ready.
    SettingsKeys::kLevelId.Set(c.storedLevel);
    scenes.options.bonus = c.bonus;
    scenes.options.labelMenu = c.labelMenu;
    // The previous scene is still open while the new one is built: look in the new canvas.
    scenes.options.extra = [prefix = c.prefix](engine::Transform* canvas) {
      if (!prefix) return;
      if (auto* m = canvas->GetComponentInChildren<BaseTemplate::UI::MainMenuView>()) m->m_LevelPrefix = prefix;
    };
    scenes.Load(1);
    EXPECT_EQ(scenes.levelLabel(), c.label) << c.storedLevel << " bonus " << c.bonus << " label " << c.labelMenu;
  }
}

// The mode decides which of the two title objects stays switched on. The third row casts 7, which
// is no named mode: both objects stay on and a warning is logged.
TEST_F(MainMenuFlow, TheTitleShowsAsTextOrImage) {
  struct Case {
    TitleDisplayMode mode;
    bool textOn, imageOn;
    bool logged;
  };
  for (const Case& c : {Case{TitleDisplayMode::TEXT, true, false, false}, Case{TitleDisplayMode::IMAGE, false, true, false},
                        Case{static_cast<TitleDisplayMode>(7), true, true, true}}) {
    // Without this a warning from an earlier row could be mistaken for one from this row.
    world.log().Clear();
    scenes.options.titleDisplay = c.mode;
    scenes.Load(1);
    auto* menu = scenes.menu();
    EXPECT_EQ(menu->m_Title->gameObject()->activeSelf(), c.textOn) << static_cast<int>(c.mode);
    EXPECT_EQ(menu->m_TitleImage->gameObject()->activeSelf(), c.imageOn) << static_cast<int>(c.mode);
    EXPECT_EQ(world.log().Has(LogLevel::Warning, "Title display mode not found"), c.logged) << static_cast<int>(c.mode);
  }
}

TEST_F(MainMenuFlow, ATapOnThePlayAreaStartsTheLevelOnce) {
  scenes.Load(1);
  scenes.Tap({270, 900});  // above the play area: the menu's title
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::MAIN_MENU);

  scenes.Tap(ViewScenes::CenterPx());
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::GAME);
  EXPECT_EQ(gameEntered, 1);
  EXPECT_TRUE(world.log().Has(LogLevel::Info, "Level Started"));
  EXPECT_EQ(engine::Analytics::EventsNamed("Level_Start").size(), 1u);

  // A second tap while the menu fades out, a call from code, and a tap once it is gone: nothing.
  scenes.Tap(ViewScenes::CenterPx());
  // The direct call skips the hit test, so the repeat has to be refused by the method or the game
  // state and not just by a menu that no longer takes touches.
  scenes.menu()->OnPlayLevel();
  // Longer than the 0.2 s of a full fade, so the next tap meets a menu that has gone.
  world.Seconds(0.3f);
  scenes.Tap(ViewScenes::CenterPx());
  EXPECT_EQ(gameEntered, 1);
  EXPECT_EQ(engine::Analytics::EventsNamed("Level_Start").size(), 1u);
}

// A refused tap changes neither the state nor the display and does not use up the start: the same
// tap works as soon as the flag is set again.
TEST_F(MainMenuFlow, PlayIsIgnoredBeforeTheLevelIsSetUp) {
  scenes.Load(1);
  // Cleared after Load, since a freshly loaded level already accepts the tap.
  scenes.game()->IsLevelSetup = false;
  scenes.Tap(ViewScenes::CenterPx());
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::MAIN_MENU);
  EXPECT_EQ(gameEntered, 0);
  EXPECT_TRUE(scenes.menu()->IsDisplayed());
  scenes.game()->IsLevelSetup = true;
  scenes.Tap(ViewScenes::CenterPx());
  EXPECT_EQ(gameEntered, 1);
}

TEST_F(MainMenuFlow, PlayIsANamedOperationForScenesThatBindItThemselves) {
  scenes.Load(1);
  // The method is found by its registered name, so renaming it breaks this call at run time and
  // not at compile time. The frame that follows lets the zero-delay call run.
  scenes.menu()->Invoke("OnPlayLevel", 0.0f);
  world.Frame();
  EXPECT_EQ(gameEntered, 1);
}

TEST_F(MainMenuFlow, TheLabelTextMenuHidesAtOnceWhenPlayed) {
  scenes.options.labelMenu = true;
  scenes.Load(1);
  auto* menu = scenes.labelMenu();
  // This variant has its own accessor, and menu() is null for it. The assertion ends the test
  // before a null pointer is used below.
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(scenes.menu(), nullptr);
  EXPECT_TRUE(menu->IsDisplayed());
  scenes.Tap(ViewScenes::CenterPx());
  EXPECT_EQ(gameEntered, 1);
  EXPECT_FALSE(menu->IsDisplayed());
  EXPECT_FALSE(menu->IsFading());
  EXPECT_FLOAT_EQ(menu->Group()->alpha(), 0.0f);
  EXPECT_TRUE(scenes.gameView()->IsFading());

  // Before the set-up it still hides, but the level does not start.
  scenes.Load(1);
  scenes.game()->IsLevelSetup = false;
  scenes.labelMenu()->OnPlayLevel();
  EXPECT_FALSE(scenes.labelMenu()->IsDisplayed());
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::MAIN_MENU);
  // Still the one entry from the first half: the counter belongs to the fixture and is not reset
  // by loading a scene.
  EXPECT_EQ(gameEntered, 1);
}

TEST_F(MainMenuFlow, SettingUpTheMenuAgainKeepsOneSubscriptionOfEach) {
  scenes.Load(1);
  auto* menu = scenes.menu();
  auto* play = menu->m_PlayCollider->GetComponent<engine::Button>();
  // Both counts are taken after Load has already set the menu up once, so the Init below is a
  // second set-up.
  const size_t ready = scenes.game()->OnLevelReady.count();
  const size_t clicks = play->onClick.count();
  menu->Init();
  EXPECT_EQ(scenes.game()->OnLevelReady.count(), ready);
  EXPECT_EQ(play->onClick.count(), clicks);
  // Pinned to a number as well, because a button bound twice during Load would also pass as
  // unchanged.
  EXPECT_EQ(clicks, 1u);
}
