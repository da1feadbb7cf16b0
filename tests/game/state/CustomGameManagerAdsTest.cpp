// The game manager's side of the ads, in a level scene with its Ads object: the rewarded-video
// entry points, the interstitial moments of each setup, the store review of the second and fifth
// levels; and the no-touch experiment and the developer options that reach the ads.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/DevConsole.h"
#include "engine/core/Time.h"
#include "engine/platform/AdMediation.h"
#include "game/persistent/SettingsKeys.h"
#include "game/remote/DeveloperOptions.h"
#include "game/remote/NoTouchAB.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using BaseTemplate::Utils::GameState;
using engine::AdMediation;
using Strings = std::vector<std::string>;

// Stores the level id before loading the scene, so the manager finds it from its creation on. The
// load alone only creates and awakens the objects; the one frame run here starts them, so a test
// begins with a started manager still in the menu.
struct AdsFlow {
  explicit AdsFlow(int level, bool withAds = true) {
    SettingsKeys::kLevelId.Set(level);
    scenes.options.ads = withAds;
    scenes.Load(1);
    world.Frame();
  }
  CustomGameManager* game() const { return scenes.game(); }
  CustomAds* ads() const { return CustomAds::Instance(); }
  // Runs frames until the condition holds, for at most 600, so an ad that does not load fails the
  // test instead of hanging it. A fatal assertion leaves only the function it stands in: after a
  // failure here the calling test still goes on.
  void Until(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) world.Frame();
    ASSERT_TRUE(done());
  }
  // Must stay declared before the scenes, which are built from a reference to it; members are
  // destroyed in reverse order, so the scenes also go first.
  TestWorld world;
  LevelScenes scenes{world};
};

}  // namespace

TEST(GameAds, EachRewardedEntryPointAsksForItsPlacement) {
  struct Case {
    bool (CustomGameManager::*ask)();
    const char* placement;
  };
  const Case cases[] = {
      {&CustomGameManager::AskExtraReward, "claim_x3"},
      {&CustomGameManager::AskExtraMoneyFromCurrency, "plus_extra_cash"},
      {&CustomGameManager::AskExtraMoneyFromShop, "shop_extra_cash"},
      {&CustomGameManager::AskExtraMoneyFromInGameShop, "ingame_shop_extra_cash"},
      {&CustomGameManager::AskGift, "gift"},
      {&CustomGameManager::AskFreeItemFromShop, "shop_free_accessory"},
      {&CustomGameManager::AskFreeItemFromInGameShop, "ingame_shop_free_accessory"},
      {&CustomGameManager::AskFreePoseFromInGame, "ingame_shop_free_accessory"},
      {&CustomGameManager::AskFreeAvatar, "RV_Avatar"},
  };
  // A new scene for each case gives every entry point the same start: no video loaded and none
  // showing. Each is then asked twice, before and after a video is available, and only the second
  // request may succeed.
  for (const Case& c : cases) {
    AdsFlow f(1);
    // The inner parentheses are required, because a call binds more tightly than the member
    // pointer operator.
    EXPECT_FALSE((f.game()->*c.ask)()) << c.placement << ": no video loaded yet";
    f.Until([] { return AdMediation::IsRewardedVideoAvailable(); });
    EXPECT_TRUE((f.game()->*c.ask)()) << c.placement;
    f.world.Frame();
    ASSERT_TRUE(AdMediation::Showing());
    EXPECT_EQ(AdMediation::Showing()->placement, c.placement);
  }
  // The video is loaded here as well, although the scene has no ads object. The refusal that
  // follows therefore comes from the missing object, which the error line confirms, and not from a
  // video that is still loading.
  AdsFlow bare(1, false);
  bare.Until([] { return AdMediation::IsRewardedVideoAvailable(); });
  EXPECT_FALSE(bare.game()->AskGift());
  EXPECT_TRUE(bare.world.log().Has(engine::LogLevel::Error, "CustomGameManager.AskGift: the level scene has no CustomAds"));
}

// Runs 40 combinations (four setups, two waiting times, five moments), each in a scene of its own
// so that no ad shown by one moment changes the timer of the next.
TEST(GameAds, TheSetupChoosesWhichMomentsAskForAnInterstitialAndWithWhichDelay) {
  using Moment = std::function<bool(CustomGameManager&)>;
  // The first three calls return nothing, so their wrappers return a fixed false to fit the common
  // signature. That value is not compared below; only the last two moments report whether an ad
  // was shown.
  const std::vector<std::pair<InterstitialMoment, Moment>> moments = {
      {InterstitialMoment::ItemGroupSwitched, [](CustomGameManager& g) { g.OnAccessorySwitched(); return false; }},
      {InterstitialMoment::SelectionValidated, [](CustomGameManager& g) { g.OnValidatedSelection(); return false; }},
      {InterstitialMoment::GameplayStepEnded, [](CustomGameManager& g) { g.OnGameplayEnd(); return false; }},
      {InterstitialMoment::SuccessContinue, [](CustomGameManager& g) { return g.LaunchNextLevel(); }},
      {InterstitialMoment::BeforeEndCapture, [](CustomGameManager& g) { return g.PrepareEndCapture(); }},
  };
  // 25 s after the last ad a delay of 20 s passes and the remote timer (-1: 30 s) does not; at 35 s
  // both do.
  for (int setup : {0, 1, 2, 3}) {
    for (float since : {25.0f, 35.0f}) {
      for (const auto& [moment, call] : moments) {
        AdsFlow f(3);
        f.game()->SetInterstitialsSetup(setup);
        f.Until([] { return AdMediation::IsInterstitialReady(); });
        // Advances by what is still missing for exactly the wanted time since the last ad. With
        // that ad at 0 s and the clock at 2 s, a wait of 25 s needs 23 s more.
        f.world.Seconds(CustomAds::interstitialTime() + since - engine::Time::time());
        const std::optional<int> delay = CustomGameManager::InterstitialDelayFor(moment, setup);
        // No delay means that the setup does not use the moment, so nothing is expected however
        // long the wait. In setup 2, continuing after a success has a delay of 20 and shows at 25
        // s, while the end of a gameplay step has -1, read as 30, and shows only at 35 s.
        const bool expected = delay && static_cast<float>(*delay == -1 ? 30 : *delay) <= since;
        const float before = CustomAds::interstitialTime();
        const bool returned = call(*f.game());
        // A shown interstitial is recognised by the change of its recorded time, so the old value
        // has to be read before the call.
        const bool shown = CustomAds::interstitialTime() != before;
        EXPECT_EQ(shown, expected) << "setup " << setup << ", moment " << static_cast<int>(moment) << ", " << since << " s";
        if (moment == InterstitialMoment::SuccessContinue || moment == InterstitialMoment::BeforeEndCapture) {
          EXPECT_EQ(returned, expected);
        }
      }
    }
  }
}

// Level ids count from zero, so the second and fifth levels are ids 1 and 4. A replay of id 1 asks
// for nothing.
TEST(GameAds, TheReviewIsAskedOnTheSecondAndFifthLevelsAndLaunchedAtTheirEnd) {
  struct Case {
    int level;
    bool replay;
    bool review;
  };
  const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, false}, {4, false, true}, {5, false, false},
                        {1, true, false}};
  for (const Case& c : cases) {
    AdsFlow f(c.level);
    // Set after the scene's first frame and before GAME is entered: the scene is still in the
    // menu, and the change of state below is the first to see the replay.
    if (c.replay) CustomGameManager::isReplayingLevel = true;
    f.scenes.states()->ChangeGameState(GameState::GAME);
    f.world.Frames(3);
    EXPECT_EQ(LevelScenes::Lines("request").size(), c.review ? 1u : 0u) << c.level;
    EXPECT_EQ(f.game()->IsRatingAvailable(), c.review);
    f.game()->DoEndScreenshot();
    // Covers the two delayed calls of 0.1 s that lead from the screenshot to SUCCESS, with some
    // time left for the review to launch and finish.
    f.world.Seconds(0.4f);
    EXPECT_EQ(f.scenes.states()->CurrentGameState, GameState::SUCCESS);
    EXPECT_EQ(LevelScenes::Lines("launch").size(), c.review ? 1u : 0u) << c.level;
    EXPECT_EQ(LevelScenes::Lines("launch_done").size(), c.review ? 1u : 0u) << c.level;
    // The launch uses the review up, so it is no longer available for this level.
    EXPECT_FALSE(f.game()->IsRatingAvailable());
    // The flag is static and belongs to no scene, so it is lowered before the next case loads one.
    CustomGameManager::isReplayingLevel = false;
  }
}

TEST(GameAds, TheNoTouchExperimentShowsTheReadyInterstitial) {
  AdsFlow f(2);
  f.Until([] { return AdMediation::IsInterstitialReady(); });  // loaded at the scene's start
  auto* ab = engine::GameObject::Create("NoTouch")->AddComponent<NoTouchAB>();
  ab->StartTesting();
  f.world.Seconds(7.05f);  // 7 s without a touch: the ready one shows
  EXPECT_EQ(ab->attempts(), 1);
  EXPECT_LT(ab->timer(), 0.2f);
  EXPECT_NEAR(CustomAds::interstitialTime(), engine::Time::time(), 0.2f);
  // None ready for the next attempt: one is asked for and the next try comes after half the time.
  AdMediation::SetPolicy(engine::AdsPolicy::Unavailable);
  // The timer starts near 0.05 s and reaches 7 s after about 6.95 s. With no ad ready it is put at
  // half, 3.5 s, and not at zero, then runs on for the last few hundredths.
  f.world.Seconds(7);
  EXPECT_EQ(ab->attempts(), 2);
  EXPECT_NEAR(ab->timer(), 3.5f, 0.2f);
}

#ifdef ATELIER_DEVELOPMENT
TEST(GameAds, TheMidLevelDeveloperOptionsSetTheMode) {
  AdsFlow f(2);
  engine::DevConsole::Clear();
  RegisterDeveloperOptions();
  // The option for mode 0 comes last, after mode 4, so reading 0 proves that it switched the mode
  // off and is not just the initial value.
  const std::pair<const char*, int> options[] = {{"MidLevelInterstitial1", 1}, {"MidLevelInterstitial2", 2},
                                                 {"MidLevelInterstitial3", 3}, {"MidLevelInterstitial4", 4},
                                                 {"DisableMidLevelInterstitials", 0}};
  for (const auto& [option, mode] : options) {
    ASSERT_TRUE(engine::DevConsole::Run(option));
    EXPECT_EQ(f.ads()->midLevelMode(), mode) << option;
  }
  engine::DevConsole::Clear();
}
#endif

}  // namespace atelier::test
