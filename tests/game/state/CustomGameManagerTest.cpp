/*
 * Drives the game manager through loaded level scenes and checks what it leaves in the
 * preferences, the analytics lines, the log and the calls made to the views. A load outside a
 * frame creates and awakens the objects and the next frame starts them, so tests that depend on
 * the start run a frame before they change state. Progress is the LEVEL_ID preference, counted
 * from zero, while the reports count levels from one. Success, failure, bonus and replay differ in
 * how they move that number. The replay and game flags are static and outlive a scene.
 */
#include "game/state/CustomGameManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/ItemObject.h"
#include "game/gameplay/Player.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/TestWorld.h"

using atelier::test::LevelScenes;
using atelier::test::TestWorld;
using BaseTemplate::Utils::GameState;
using engine::LogLevel;
namespace Prefs = engine::PlayerPrefs;
using Strings = std::vector<std::string>;

namespace {

// The test framework builds this fixture anew for each test, so worlds are not shared. The world
// is declared first because the scenes are constructed from it.
class GameFlow : public ::testing::Test {
 protected:
  // Plays the end of the level from the screenshot to SUCCESS (0.1 s + 0.1 s of delayed calls).
  void FinishWithScreenshot() {
    scenes.game()->DoEndScreenshot();
    world.Seconds(0.3f);
  }
  TestWorld world;
  LevelScenes scenes{world};
};

// Builds the whole line as the service writes it. Lines are compared as complete strings, so the
// order of the keys and the quoting matter, and the number passed is the reported one: the stored
// level plus one.
std::string Progression(const char* status, const char* worldName, int n) {
  return std::string(R"({"service":"primary","event":"progression","status":")") + status + R"(","world":")" +
         worldName + R"(","level":"Level_)" + std::to_string(n) + R"("})";
}
// Here the level is a bare number, whereas the progression line carries it as quoted text.
std::string Secondary(const char* name, int n) {
  return std::string(R"({"service":"secondary","event":")") + name + R"(","properties":{"Level_Number":)" +
         std::to_string(n) + "}}";
}
std::string Publisher(const char* name, int n) {
  return std::string(R"({"service":"publisher","event":")") + name + R"(","level":)" + std::to_string(n) + "}";
}

}  // namespace

// ---------------------------------------------------------------- creation and start

TEST_F(GameFlow, AFreshInstallGivesTheWelcomeGiftOnceAndReadiesLevelZero) {
  // No frame is run in this test: the gift, the ready message and the set-up of the views all
  // happen during the load.
  scenes.Load(1);
  EXPECT_TRUE(world.log().Has(LogLevel::Info, "Level 0 Ready"));
  EXPECT_EQ(scenes.game()->Currency(), 200);
  EXPECT_EQ(scenes.game()->DisplayedCurrency(), 0);  // the gift comes after the set-up copied the amount
  EXPECT_EQ(Prefs::GetInt("FirstLoad"), 1);
  EXPECT_EQ(Prefs::GetInt("firstLaunch"), 1);
  EXPECT_TRUE(scenes.game()->IsLevelSetup);
  EXPECT_EQ(scenes.game()->GetLevelReward(), 120);
  // Views are set up before OnLevelReady, which reports level 0; the start state is not announced
  // again (MAIN_MENU is already current).
  EXPECT_EQ(scenes.ui()->calls, (Strings{"Init", "LevelReady 0"}));
  EXPECT_EQ(LevelScenes::Lines("start"), (Strings{R"({"service":"secondary","event":"start","key":"missing","logging":true})"}));

  // The reload builds a second manager, hence the second ready message. The stored first-load mark
  // keeps the gift from coming again, so the amount stays at 200 and not 400, and this time the
  // set-up copies the full 200 for display.
  scenes.game()->ReloadScene(false);
  EXPECT_EQ(world.log().Count("Level 0 Ready"), 2);
  EXPECT_EQ(scenes.game()->Currency(), 200);
  EXPECT_EQ(scenes.game()->DisplayedCurrency(), 200);
}

TEST_F(GameFlow, TheScenesPlayerIsFoundAtCreation) {
  for (bool withPlayer : {true, false}) {
    scenes.options.player = withPlayer;
    scenes.Load(1);  // outside a frame: created and awoken, not started
    Player* inScene = engine::FindObjectOfType<Player>();
    EXPECT_EQ(inScene != nullptr, withPlayer);
    // Without a player both sides are null, so the same comparison covers the scene that has none.
    EXPECT_EQ(scenes.game()->player(), inScene) << (withPlayer ? "with" : "without") << " a player";
  }
}

TEST_F(GameFlow, AnAsynchronousReloadBuildsTheSceneAgainAFewFramesLater) {
  scenes.Load(2);
  // This reference turns false once its object is destroyed, which is how the test sees the old
  // scene go. A plain pointer would give no such sign.
  engine::Ref<CustomGameManager> first(scenes.game());
  first->ReloadScene(true);
  // Stops as soon as the first manager is gone, and after ten frames at the latest.
  for (int i = 0; i < 10 && first; ++i) world.Frame();
  EXPECT_FALSE(first);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 2);
  EXPECT_EQ(world.log().Count("Level 0 Ready"), 2);
}

TEST_F(GameFlow, TheSceneStartClearsTheFlagsAndReadsTheInterstitialSetup) {
  // The flags are raised before the load; otherwise finding them false later could just mean that
  // they were never set.
  CustomGameManager::isGameOn = true;
  CustomGameManager::isGameEnding = true;
  CustomGameManager::isLoading = true;
  engine::PublisherSdk::SetRemoteOverride("InterstitialsSetup", "2");
  scenes.Load(1);
  EXPECT_EQ(scenes.game()->InterstitialsSetup(), 0);  // read at the start, not at creation
  world.Frame();
  EXPECT_FALSE(CustomGameManager::isGameOn);
  EXPECT_FALSE(CustomGameManager::isGameEnding);
  EXPECT_FALSE(CustomGameManager::isLoading);
  EXPECT_EQ(scenes.game()->InterstitialsSetup(), 2);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_TRUE(engine::Analytics::Primary().initialized());
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::MAIN_MENU);
}

TEST_F(GameFlow, IntroAndObjectivesDriveIsGameOn) {
  scenes.Load(1);
  world.Frame();
  scenes.game()->UnlockGame();
  EXPECT_TRUE(CustomGameManager::isGameOn);
  scenes.game()->EndLevel();
  EXPECT_FALSE(CustomGameManager::isGameOn);
}

// ---------------------------------------------------------------- state reactions

TEST_F(GameFlow, EnteringGameReportsTheLevelAndShowsTheGameView) {
  Prefs::SetInt("LEVEL_ID", 4);
  scenes.Load(1);
  world.Frame();
  // The count belongs to the class and not to this scene, so only its growth is checked, not its
  // value.
  const int adsBefore = GameManager::GameAdsCount();
  scenes.states()->ChangeGameState(GameState::GAME);
  scenes.states()->ChangeGameState(GameState::GAME);  // a double tap on play
  // The stored level 4 is reported as 5. There is one line of each kind because the state manager
  // does not announce a state that is already current, so the second tap reaches no listener.
  EXPECT_EQ(LevelScenes::Lines("progression"), (Strings{Progression("start", "world1", 5)}));
  EXPECT_EQ(LevelScenes::Lines("level_started"), (Strings{Publisher("level_started", 5)}));
  EXPECT_EQ(LevelScenes::Lines("Level_Start"), (Strings{Secondary("Level_Start", 5)}));
  EXPECT_EQ(world.log().Count("Level Started"), 1);
  EXPECT_EQ(GameManager::GameAdsCount(), adsBefore + 1);
  EXPECT_EQ(scenes.ui()->calls.back(), "ChangeView GAME false false");
}

TEST_F(GameFlow, CompletingLevelZeroStoresTheNextLevelAndMarksItCompleted) {
  scenes.Load(1);
  world.Frame();
  scenes.states()->ChangeGameState(GameState::GAME);
  EXPECT_EQ(scenes.game()->GetLevelReward(), 120);
  scenes.game()->DoEndScreenshot();
  // 0.15 s lies between the two delayed calls: the first has run at 0.1 s, the second is due at
  // 0.2 s. The further 0.1 s below takes the clock past it.
  world.Seconds(0.15f);
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::GAME);  // "DoEndLevel" ran, "FinishEndLevel" not yet
  EXPECT_TRUE(scenes.game()->IsInvoking("FinishEndLevel"));
  world.Seconds(0.1f);
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::SUCCESS);
  // The default of -1 separates a key that was never written from a stored zero.
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID", -1), 1);
  EXPECT_EQ(Prefs::GetInt("LevelCompleted0"), 1);
  EXPECT_TRUE(scenes.game()->IsLevelCompleted(0));
  EXPECT_FALSE(scenes.game()->IsLevelCompleted(1));
  EXPECT_EQ(scenes.game()->LevelEnded(), 1);
  EXPECT_EQ(scenes.game()->CurrentLevel(), 1);  // the running scene already reports the new level
  EXPECT_TRUE(world.log().Has("Level Ended : Success"));
  EXPECT_EQ(scenes.ui()->calls.back(), "ChangeView SUCCESS false false");
  // The success reports use the level that was played (read before the increment).
  EXPECT_EQ(LevelScenes::Lines("progression").back(), Progression("complete", "world1", 1));
  EXPECT_EQ(LevelScenes::Lines("level_completed"), (Strings{Publisher("level_completed", 1)}));
  EXPECT_EQ(LevelScenes::Lines("Level_Passed"), (Strings{Secondary("Level_Passed", 1)}));
  EXPECT_EQ(Prefs::GetInt("ReplayedLevels"), 0);
  // Reading again after the store is reopened shows that the new level was really saved and not
  // only held in memory.
  world.ReopenStore();
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID", -1), 1);
}

// Enters SUCCESS directly, without the screenshot steps. A second reaction would store level 2 and
// report the level as passed twice.
TEST_F(GameFlow, EnteringSuccessTwiceReactsOnce) {
  scenes.Load(1);
  world.Frame();
  scenes.states()->ChangeGameState(GameState::GAME);
  scenes.states()->ChangeGameState(GameState::SUCCESS);
  scenes.states()->ChangeGameState(GameState::SUCCESS);
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), 1);
  EXPECT_EQ(LevelScenes::Lines("Level_Passed").size(), 1u);
  EXPECT_EQ(world.log().Count("Level Ended : Success"), 1);
}

TEST_F(GameFlow, ABonusLevelKeepsTheProgressAndReportsTheBonusWorld) {
  scenes.options.bonus = true;
  Prefs::SetInt("LEVEL_ID", 4);
  scenes.Load(1);
  world.Frame();
  scenes.states()->ChangeGameState(GameState::GAME);
  scenes.states()->ChangeGameState(GameState::SUCCESS);
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), 4);
  // The level marked is the stored progress less one, read after the reaction. An ordinary success
  // moves 0 to 1 and marks 0; a bonus scene leaves 4 in place and so marks 3.
  EXPECT_EQ(Prefs::GetInt("LevelCompleted3"), 1);
  EXPECT_EQ(LevelScenes::Lines("progression"),
            (Strings{Progression("start", "bonusWorld", 5), Progression("complete", "bonusWorld", 5)}));
}

TEST(GameFlowCases, ALevelLaunchedFromTheGalleryAdvancesOnlyWhenItIsTheProgressLevel) {
  struct Case {
    int stored, launched, levelAfter, completed;
  };
  // With progress at 5, launching level 2 marks level 2 and leaves the progress at 5. Launching
  // level 5, the progress level itself, moves it to 6 and marks 5. In both cases the mark goes to
  // the level that was launched.
  for (const Case& c : {Case{5, 2, 5, 2}, Case{5, 5, 6, 5}}) {
    TestWorld w;
    LevelScenes s(w);
    Prefs::SetInt("LEVEL_ID", c.stored);
    s.Load(1);
    w.Frame();
    s.game()->SetLaunchedLevel(c.launched);
    s.states()->ChangeGameState(GameState::GAME);
    s.states()->ChangeGameState(GameState::SUCCESS);
    EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), c.levelAfter) << "launched " << c.launched;
    EXPECT_EQ(Prefs::GetInt("LevelCompleted" + std::to_string(c.completed)), 1) << "launched " << c.launched;
  }
}

// A failure reports the level played, stored as 2 and named 3, and leaves the stored number alone,
// so the same level comes up again.
TEST_F(GameFlow, FailureReportsAndKeepsTheLevel) {
  Prefs::SetInt("LEVEL_ID", 2);
  scenes.Load(1);
  world.Frame();
  scenes.states()->ChangeGameState(GameState::GAME);
  scenes.states()->ChangeGameState(GameState::FAILURE);
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), 2);
  EXPECT_EQ(LevelScenes::Lines("progression").back(), Progression("fail", "world1", 3));
  EXPECT_EQ(LevelScenes::Lines("level_failed"), (Strings{Publisher("level_failed", 3)}));
  EXPECT_EQ(LevelScenes::Lines("Level_Failed"), (Strings{Secondary("Level_Failed", 3)}));
  EXPECT_EQ(scenes.ui()->calls.back(), "ChangeView FAILURE false false");
  EXPECT_TRUE(world.log().Has("Level Ended : Failure"));
}

// A failed level is not a completed one: no "LevelCompleted" key at all (the first level would
// otherwise mark "LevelCompleted-1").
TEST(GameFlowCases, AFailureMarksNoLevelCompleted) {
  for (int level : {0, 2}) {
    TestWorld w;
    LevelScenes s(w);
    Prefs::SetInt("LEVEL_ID", level);
    s.Load(1);
    w.Frame();
    s.states()->ChangeGameState(GameState::GAME);
    s.states()->ChangeGameState(GameState::FAILURE);
    EXPECT_TRUE(w.log().Has("Level Ended : Failure"));
    // After a failure this is the level just played, because nothing was incremented; after a
    // success on level 0 it is already 1.
    EXPECT_EQ(s.game()->LevelEnded(), level);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the key begins with the prefix. Going through all keys also catches marks for
    // unexpected numbers.
    for (const std::string& key : w.store().Keys()) EXPECT_NE(key.rfind("LevelCompleted", 0), 0u) << key;
  }
}

TEST_F(GameFlow, AnUnknownStateIsLoggedAndIgnored) {
  scenes.Load(1);
  world.Frame();
  // Drops the events of the load and the start, so an empty list afterwards shows that the unknown
  // state itself reported nothing.
  engine::Analytics::ClearEvents();
  scenes.states()->ChangeGameState(static_cast<GameState>(7));
  EXPECT_TRUE(world.log().Has(LogLevel::Warning, "Game State not found"));
  EXPECT_TRUE(engine::Analytics::Events().empty());
}

TEST_F(GameFlow, QuittingReportsTheLevel) {
  Prefs::SetInt("LEVEL_ID", 8);
  scenes.Load(1);
  world.engine().ApplicationQuit();
  EXPECT_EQ(LevelScenes::Lines("App_Close_Level"), (Strings{Secondary("App_Close_Level", 9)}));
}

// State changes are announced through a static event that both scenes' managers listen to. If the
// first one stayed subscribed after its scene was replaced, the start would be logged twice.
TEST_F(GameFlow, DestroyedManagersNoLongerReact) {
  scenes.Load(1);
  scenes.Load(2);  // the first scene's manager is gone
  world.Frame();
  scenes.states()->ChangeGameState(GameState::GAME);
  EXPECT_EQ(world.log().Count("Level Started"), 1);
}

// ---------------------------------------------------------------- replay

TEST(GameFlowCases, ReplayLoadsTheLevelSceneByTheBuildIndexRule) {
  // Four scenes in the build: boot + three level scenes.
  struct Case {
    int level, buildIndex;
  };
  // The boot scene at index 0 is never chosen: the index is the level modulo the number of level
  // scenes, plus one. With three of them, level 3 wraps to 1, and level 7 gives 7 % 3 + 1 = 2.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 1}, Case{7, 2}}) {
    TestWorld w;
    LevelScenes s(w, 3);
    s.Load(1);
    s.game()->StartSelectedLevel(c.level);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), c.buildIndex) << "level " << c.level;
    EXPECT_TRUE(CustomGameManager::isReplayingLevel);
    EXPECT_EQ(CustomGameManager::launchedLevel, c.level);
    const std::string design =
        R"({"service":"primary","event":"design","path":"Replay:)" + std::to_string(c.level + 1) + R"(","value":1})";
    EXPECT_EQ(LevelScenes::Lines("design"), (Strings{design}));
  }
}

TEST(GameFlowCases, WithOnlyTheBootSceneTheReplayIndexIsNotWrapped) {
  TestWorld w;
  LevelScenes s(w, 1);
  s.Load(1);
  // The list is cut after the load, so the replay request finds the boot scene alone. There is
  // then no level scene to wrap by, and level 0 asks for index 1, which fails with a logged error.
  engine::SceneManager::SetBuildList({s.buildList[0]});
  s.game()->StartSelectedLevel(0);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Scene with build index 1 couldn't be loaded"));
}

TEST_F(GameFlow, AReplaySkipsTheMenuCountsTheReplayAndRewardsFromTheStoredProgress) {
  Prefs::SetInt("LEVEL_ID", 7);
  scenes.Load(1);
  scenes.game()->StartSelectedLevel(1);
  // Starting the selected level has already loaded its scene, so this reads the new scene's state
  // manager, which has not started yet.
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::MAIN_MENU);
  world.Frame();  // GAME at the end of the first frame
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::GAME);
  // 190 is 7 * 10 + 120, from the stored progress. The replayed level 1 would give 130.
  EXPECT_EQ(scenes.game()->GetLevelReward(), 190);
  FinishWithScreenshot();
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::SUCCESS);
  EXPECT_EQ(Prefs::GetInt("ReplayedLevels"), 1);
  // The success screen's continue takes the increment back and ends the replay.
  EXPECT_TRUE(CustomGameManager::isReplayingLevel);
}

// The replay's success moves the progress on (or, for a bonus scene, leaves it); the success
// screen's continue puts back what it was before and ends the replay, once.
TEST(GameFlowCases, EndingAReplayGivesTheProgressBack) {
  struct Case {
    const char* name;
    bool replay, bonus;
    int levelAfterSuccess, levelAfterContinue;
  };
  // The replay goes from 7 to 8 on success and back to 7. The bonus scene never moved the number,
  // so there is nothing to take back. Without a replay the 8 stays.
  for (const Case& c : {Case{"replay", true, false, 8, 7}, Case{"bonus scene replayed", true, true, 7, 7},
                        Case{"no replay", false, false, 8, 8}}) {
    TestWorld w;
    LevelScenes s(w);
    s.options.bonus = c.bonus;
    Prefs::SetInt("LEVEL_ID", 7);
    s.Load(1);
    // Raised between the load and the first frame, so the flag is already up when the manager
    // starts.
    CustomGameManager::isReplayingLevel = c.replay;
    w.Frame();
    s.states()->ChangeGameState(GameState::GAME);
    s.states()->ChangeGameState(GameState::SUCCESS);
    EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), c.levelAfterSuccess) << c.name;
    s.game()->EndReplay();
    EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), c.levelAfterContinue) << c.name;
    EXPECT_FALSE(CustomGameManager::isReplayingLevel) << c.name;
    // A second call must change nothing: taking the increment back twice would leave 6.
    s.game()->EndReplay();
    EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), c.levelAfterContinue) << c.name << ": once";
    // The static flags would carry over into the next case, which loads a new scene in the same
    // process.
    atelier::test::ResetGameFlags();
  }
}

// ---------------------------------------------------------------- values

TEST_F(GameFlow, ScoreKeepsTheHighScore) {
  scenes.Load(1);
  CustomGameManager* game = scenes.game();
  game->SetScore(50);
  game->SetScore(30);
  EXPECT_EQ(game->Score(), 30);
  EXPECT_EQ(Prefs::GetInt("Highscore"), 50);
  game->SetScore(50);
  game->SetScore(51);
  EXPECT_EQ(Prefs::GetInt("Highscore"), 51);
}

TEST_F(GameFlow, CurrencyRewardsAndSpending) {
  scenes.Load(1);
  CustomGameManager* game = scenes.game();
  game->GiveExtraMoney();
  // The welcome gift of 200 plus 200 of extra money. Spending 450 of these 400 then gives the -50
  // below.
  EXPECT_EQ(game->Currency(), 400);
  ItemObject hat;
  hat.label = "Red Hat";
  hat.itemType = "Hat";
  hat.price = 450;
  game->BuyItemWithCoin(&hat);
  EXPECT_EQ(Prefs::GetInt("Currency"), -50);  // callers check first; nothing clamps
  EXPECT_EQ(Prefs::GetInt("Red Hat_unlocked"), 1);
  EXPECT_EQ(LevelScenes::Lines("resource"),
            (Strings{R"({"service":"primary","event":"resource","flow":"sink","currency":"Currency","amount":450,"itemType":"Hat","itemId":"Red Hat"})"}));
  Prefs::SetInt("Currency", 75);  // another writer: every read goes to the store
  EXPECT_EQ(game->Currency(), 75);
}

// The three coin purchases are one operation; the five video unlocks only unlock.
TEST_F(GameFlow, EveryPurchaseEntryPointSpendsOrOnlyUnlocks) {
  scenes.Load(1);
  CustomGameManager* game = scenes.game();
  using Buy = void (CustomGameManager::*)(const ItemObject*);
  struct Case {
    const char* name;
    Buy operation;
    int spent;  // coins taken for an item of price 30
  };
  const Case cases[] = {
      {"BuyItemWithCoin", &CustomGameManager::BuyItemWithCoin, 30},
      {"BuyItemWithCoinFromShop", &CustomGameManager::BuyItemWithCoinFromShop, 30},
      {"BuyPoseWithCoin", &CustomGameManager::BuyPoseWithCoin, 30},
      {"FreeItemWithRV", &CustomGameManager::FreeItemWithRV, 0},
      {"FreeItemWithRVFromShop", &CustomGameManager::FreeItemWithRVFromShop, 0},
      {"FreeItemWithRVFromInGameShop", &CustomGameManager::FreeItemWithRVFromInGameShop, 0},
      {"BuyItemWithRV", &CustomGameManager::BuyItemWithRV, 0},
      {"FreePoseWithRVFromInGame", &CustomGameManager::FreePoseWithRVFromInGame, 0},
  };
  // All eight operations run on the same balance and the same event list, so each is judged by the
  // difference it makes. Each item has its own label, so an unlock key can only come from the
  // operation under test.
  for (const Case& c : cases) {
    ItemObject item;
    item.label = std::string("Item of ") + c.name;
    item.itemType = "Bag";
    item.price = 30;
    const int before = game->Currency();
    const size_t events = LevelScenes::Lines("resource").size();
    (game->*c.operation)(&item);
    EXPECT_EQ(game->Currency(), before - c.spent) << c.name;
    EXPECT_EQ(Prefs::GetInt(item.label + "_unlocked"), 1) << c.name;
    // Coin purchases add one resource event; the video unlocks take no coins and add none.
    EXPECT_EQ(LevelScenes::Lines("resource").size(), events + (c.spent > 0 ? 1u : 0u)) << c.name;
  }
  game->BuyItemWithCoin(nullptr);  // nothing to buy: nothing happens
  // Three purchases of 30 from the gift of 200 leave 110, so the null purchase took nothing.
  EXPECT_EQ(game->Currency(), 200 - 90);
}

TEST_F(GameFlow, LevelScoresAreStoredPerLevel) {
  scenes.Load(1);
  scenes.game()->SetLevelScore(3, 2);
  EXPECT_EQ(scenes.game()->GetLevelScore(3), 2);
  EXPECT_EQ(Prefs::GetInt("LevelScore3"), 2);
  EXPECT_EQ(scenes.game()->GetLevelScore(4), 0);
}

TEST(GameFlowCases, TheLevelRewardGrowsByTenPerLevel) {
  // Level 0 gives 120 and level 12 gives 240. The reward is read straight after the load, with no
  // frame run, so it does not depend on the manager's start.
  for (int level : {0, 1, 5, 12}) {
    TestWorld w;
    LevelScenes s(w);
    Prefs::SetInt("LEVEL_ID", level);
    s.Load(1);
    EXPECT_EQ(s.game()->GetLevelReward(), level * 10 + 120) << level;
  }
}

// ---------------------------------------------------------------- interstitial moments

TEST(InterstitialMoments, TheSetupValueChoosesTheMomentsAndTheirDelays) {
  using M = InterstitialMoment;
  const std::optional<int> none;
  // The columns are positions and not setup numbers: the fifth stands for setup 9. An empty entry
  // means that the moment never asks for an ad in that setup, while -1 asks with the remote timer
  // and a positive number is a delay in seconds.
  struct Row {
    M moment;
    std::optional<int> bySetup[5];  // setups 0, 1, 2, 3 and an unknown one (9)
  };
  const std::vector<Row> table = {
      {M::ItemGroupSwitched, {-1, none, none, none, none}},
      {M::SelectionValidated, {none, 20, none, none, none}},
      {M::GameplayStepEnded, {-1, -1, -1, 20, -1}},
      {M::SuccessContinue, {-1, -1, 20, -1, -1}},
      {M::BeforeEndCapture, {-1, -1, -1, -1, -1}},
  };
  const int setups[5] = {0, 1, 2, 3, 9};
  // An unknown setup still yields ads: the first two moments stay silent and the other three use
  // the remote timer. A change to the fallback would show up in the last column.
  for (const Row& row : table)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(CustomGameManager::InterstitialDelayFor(row.moment, setups[i]), row.bySetup[i])
          << "moment " << static_cast<int>(row.moment) << ", setup " << setups[i];
}
