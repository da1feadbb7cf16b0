// The ad orchestration in a level scene over the local ad mediation: the interstitial rule and its
// delays, the mid-level modes, the rewarded-video flow and its notifications, the banner and
// interstitial events, the store review, the framework ad manager and the rewarded button.
#include "game/services/CustomAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/StoreReview.h"
#include "engine/ui/Button.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/DemoAdsManager.h"
#include "game/services/RVButton.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AdMediation;
using engine::AdsPolicy;
using engine::LogLevel;
using RVType = CustomAds::RVType;
using Strings = std::vector<std::string>;

// A level scene with its Ads object at level index `level`, started (with these remote values).
struct AdsLevel {
  // The remote values, the stored level and the static AreAdsActive are set before the scene
  // loads, because the Ads object reads them when it starts. AreAdsActive is written even when
  // false, since a static keeps the value of the previous test. A test that changes one of them
  // later has to make the object read it again.
  explicit AdsLevel(int level = 0, bool adsActive = false, const std::vector<std::pair<std::string, std::string>>& remotes = {}) {
    for (const auto& [key, value] : remotes) engine::PublisherSdk::SetRemoteOverride(key, value);
    SettingsKeys::kLevelId.Set(level);
    CustomAds::AreAdsActive = adsActive;
    scenes.options.ads = true;
    scenes.Load(1);
    world.Frame();
  }
  CustomAds* ads() const { return CustomAds::Instance(); }
  // Runs until `seconds` of game time have passed since the last ad.
  void SinceLastAd(float seconds) { world.Seconds(CustomAds::interstitialTime() + seconds - engine::Time::time()); }
  // Gives up after 300 frames, so an ad that does not load fails the test instead of hanging it.
  // ASSERT leaves only this helper; the calling test goes on after the failure. UntilVideo works
  // the same way.
  void UntilInterstitialReady() {
    for (int i = 0; i < 300 && !AdMediation::IsInterstitialReady(); ++i) world.Frame();
    ASSERT_TRUE(AdMediation::IsInterstitialReady());
  }
  void UntilVideo() {
    for (int i = 0; i < 300 && !AdMediation::IsRewardedVideoAvailable(); ++i) world.Frame();
    ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
  }
  TestWorld world;
  LevelScenes scenes{world};
};

// The game's rewarded notifications, in order.
struct Grants {
  // The callbacks capture this, so a Grants object has to stay where it was built; a copy or a
  // move would leave them writing to the old one.
  Grants() {
    subs.push_back(CustomAds::OnRewardValidated.Subscribe([this](RVType t) { seen.push_back("validated " + Name(t)); }));
    subs.push_back(CustomAds::OnRewardCanceled.Subscribe([this](RVType t) { seen.push_back("canceled " + Name(t)); }));
  }
  // Uses the numeric value of the type, so the expected texts read "validated 5" for GIFT,
  // "canceled 1" for SUCCESS and "validated 12" for SUCCESS_WHEEL.
  static std::string Name(RVType t) { return std::to_string(static_cast<int>(t)); }
  Strings seen;
  std::vector<engine::Subscription> subs;
};

}  // namespace

// ---------------------------------------------------------------- placements

TEST(CustomAds, EachTypeShowsItsPlacementAndNoneShowsNothing) {
  struct Case {
    RVType type;
    const char* placement;  // null: nothing shown
  };
  // Different types can share a placement, as SHOP_FREE_POSE and SHOP_FREE_ACCESSORY do, so the
  // type cannot be told from the placement and currentRV has to keep it. The values 13 and -1 lie
  // outside the named types and must behave like NONE.
  const Case cases[] = {
      {RVType::NONE, nullptr},
      {RVType::SUCCESS, "claim_x3"},
      {RVType::PLUS_EXTRA_MONEY, "plus_extra_cash"},
      {RVType::SHOP_EXTRA_MONEY, "shop_extra_cash"},
      {RVType::INGAME_SHOP_EXTRA_MONEY, "ingame_shop_extra_cash"},
      {RVType::GIFT, "gift"},
      {RVType::SHOP_FREE_ACCESSORY, "shop_free_accessory"},
      {RVType::INGAME_SHOP_FREE_ACCESSORY, "ingame_shop_free_accessory"},
      {RVType::DAILY_EXTRA_MONEY, "daily_extra_cash"},
      {RVType::SHOP_FREE_POSE, "shop_free_accessory"},
      {RVType::INGAME_FREE_POSE, "ingame_shop_free_accessory"},
      {RVType::FREE_AVATAR, "RV_Avatar"},
      {RVType::SUCCESS_WHEEL, "claim_wheel"},
      {static_cast<RVType>(13), nullptr},
      {static_cast<RVType>(-1), nullptr},
  };
  for (const Case& c : cases) {
    AdsLevel l;
    Grants grants;
    l.UntilVideo();
    // True for NONE and the unknown values as well: the result tells that a video was available,
    // not that one is being shown.
    EXPECT_TRUE(l.ads()->ShowRV(c.type));
    EXPECT_EQ(l.ads()->currentRV(), c.type);
    l.world.Frame();
    std::optional<engine::AdInfo> shown = AdMediation::Showing();
    EXPECT_EQ(shown.has_value(), c.placement != nullptr) << static_cast<int>(c.type);
    if (shown && c.placement) {
      EXPECT_EQ(shown->placement, c.placement);
    }
    // Long enough for a complete video to play and close, so a late grant for a type that shows
    // nothing would be caught.
    l.world.Seconds(7);
    // Nothing shown, nothing granted.
    if (!c.placement) {
      EXPECT_TRUE(grants.seen.empty()) << static_cast<int>(c.type);
    }
  }
}

// ---------------------------------------------------------------- interstitials

TEST(CustomAds, OnTheFirstLevelNoInterstitialComesBefore60SecondsWhateverTheDelay) {
  for (int delay : {-1, 0, 20}) {
    AdsLevel l(0);
    const float start = CustomAds::interstitialTime();
    EXPECT_GT(start, 0.0f);  // the first start counts as the last ad
    // With an ad ready, the refusal at 59.9 s can only come from the time rule.
    l.UntilInterstitialReady();
    l.SinceLastAd(59.9f);
    EXPECT_FALSE(l.ads()->ShowInterstitial(delay)) << delay;
    // SinceLastAd counts from the last ad and not from now, so this call advances the clock by
    // just the missing 0.1 s.
    l.SinceLastAd(60.0f);
    EXPECT_TRUE(l.ads()->ShowInterstitial(delay)) << delay;
    // A successful request restarts the count at once, before the ad has been closed.
    EXPECT_FLOAT_EQ(CustomAds::interstitialTime(), engine::Time::time());
    l.world.Frame();
    EXPECT_TRUE(AdMediation::Showing());
    EXPECT_TRUE(l.ads()->adVisible());
  }
}

TEST(CustomAds, TheRemoteTimerCountsFromTheCloseOfTheLastInterstitial) {
  AdsLevel l(1, true, {{"InterstitialsTimer", "45"}});
  EXPECT_FLOAT_EQ(l.ads()->_interstitialDelay, 45.0f);
  l.UntilInterstitialReady();
  // The forced variant does not wait for the 45 s, which gives the test an early ad whose close it
  // can measure from.
  ASSERT_TRUE(l.ads()->ForceShowInterstitial());
  int closed = 0;
  engine::Subscription onClosed = CustomAds::OnInterstitialClosed.Subscribe([&] { ++closed; });
  l.world.Seconds(3.5f);
  ASSERT_EQ(closed, 1);
  EXPECT_FALSE(l.ads()->adVisible());
  l.SinceLastAd(44.0f);
  ASSERT_TRUE(AdMediation::IsInterstitialReady());  // loaded again after the close
  // A delay of -1 selects the remote timer, so 44 s is too early and 45 s is enough.
  EXPECT_FALSE(l.ads()->ShowInterstitial(-1));
  l.SinceLastAd(45.0f);
  EXPECT_TRUE(l.ads()->ShowInterstitial(-1));
  // A given delay wins over the remote timer.
  l.world.Seconds(4);
  // The 4 s before this let the second ad close, so the 20 s count from that close. They are well
  // short of the remote 45 s, which shows that the given delay replaces the timer instead of being
  // combined with it.
  l.SinceLastAd(20.0f);
  EXPECT_TRUE(l.ads()->ShowInterstitial(20));
}

TEST(CustomAds, WithoutAReadyInterstitialNoneShowsAndFailedLoadsAreRetried) {
  AdsLevel l(3);
  AdMediation::SetPolicy(AdsPolicy::Unavailable);  // every load fails from now on
  l.SinceLastAd(100);
  // Emptied so that the counts below start with the first failure after this point.
  l.world.log().Clear();
  EXPECT_FALSE(l.ads()->ShowInterstitial(0));  // none ready
  // A load attempt takes about one second: the first failure is logged within 1.1 s, and the
  // second follows one second later without another request from the test.
  l.world.Seconds(1.1f);
  EXPECT_EQ(l.world.log().Count("Interstitial load failed : no fill (ads policy: unavailable)"), 1);
  l.world.Seconds(1);
  EXPECT_EQ(l.world.log().Count("Interstitial load failed"), 2);  // tried again at once
  AdMediation::SetPolicy(AdsPolicy::Complete);
  l.world.Seconds(1);  // the retry under way loads one
  EXPECT_TRUE(l.ads()->ShowInterstitial(0));
}

TEST(CustomAds, AFailedInterstitialShowIsReportedAndAnotherLoaded) {
  AdsLevel l(3);
  l.UntilInterstitialReady();
  // The policy changes after the ad has loaded, so the load succeeds and only the show fails. Set
  // earlier, it would not test the show at all.
  AdMediation::SetPolicy(AdsPolicy::Fail);
  int failed = 0;
  engine::Subscription onFailed = CustomAds::OnInterstitialShowFailed.Subscribe([&] { ++failed; });
  // True means the show was requested; the failure is reported separately through
  // OnInterstitialShowFailed.
  EXPECT_TRUE(l.ads()->ForceShowInterstitial());
  l.world.Frame();
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(l.world.log().Has(LogLevel::Error, "Interstitial show failed : the interstitial could not be played (ads policy: fail)"));
  l.world.Seconds(1.1f);
  EXPECT_TRUE(AdMediation::IsInterstitialReady());
}

TEST(CustomAds, TheMidLevelModesSetTheirTable) {
  struct Case {
    int mode;
    bool enabled;
    int minLevel;
    int timer;
  };
  // Starting from mode 2 (enabled, 3, 30 s): "other" values change nothing.
  const Case cases[] = {{0, false, 1, 30}, {1, true, 3, 25}, {2, true, 3, 30}, {3, false, 3, 30}, {4, false, 5, 30},
                        {5, true, 3, 30},  {-1, true, 3, 30}};
  for (const Case& c : cases) {
    AdsLevel l;
    // Going through mode 2 first makes untouched fields visible. Mode 0 then switches the feature
    // off and sets the minimum level to 1 but leaves the timer at 30, while 5 and -1 leave all
    // three values as mode 2 set them.
    l.ads()->SetMidLevelIntesrtitialAB(2);
    l.ads()->SetMidLevelIntesrtitialAB(c.mode);
    EXPECT_EQ(l.ads()->midLevelInterstitialEnabled(), c.enabled) << c.mode;
    EXPECT_EQ(l.ads()->_interstitialMinLevel, c.minLevel) << c.mode;
    EXPECT_EQ(l.ads()->midLevelTimer(), c.timer) << c.mode;
  }
  AdsLevel l;
  engine::PublisherSdk::SetRemoteOverride("MidLevelInterstitials", "4");
  // The override is set after the level has started, so the mode must be loaded again to take
  // effect. The value "4" gives the same minimum level of 5 as mode 4 in the table.
  l.ads()->LoadMidLevelInterstitials();
  EXPECT_EQ(l.ads()->midLevelMode(), 4);
  EXPECT_EQ(l.ads()->_interstitialMinLevel, 5);
}

TEST(CustomAds, ModeOneShowsOneEvery25SecondsFromLevelIndexTwoAndBlocksTheOthers) {
  for (int level : {1, 2}) {
    AdsLevel l(level);
    l.ads()->SetMidLevelIntesrtitialAB(1);
    std::vector<float> opened;
    engine::Subscription onOpened =
        AdMediation::OnInterstitialOpened().Subscribe([&](const engine::AdInfo&) { opened.push_back(CustomAds::interstitialTime()); });
    std::vector<float> closes;
    engine::Subscription onClosed = CustomAds::OnInterstitialClosed.Subscribe([&] { closes.push_back(engine::Time::time()); });
    const float start = CustomAds::interstitialTime();
    l.world.Seconds(24.5f);
    // A delay of 0 would otherwise allow the ad, so the refusal comes from the active mid-level
    // mode. It is checked half a second before the first mid-level ad is due.
    EXPECT_FALSE(l.ads()->ShowInterstitial(0)) << "the per-moment interstitials are blocked";
    // Brings the total to 60.5 s. The first ad opens at 25 s, the second 25 s after the first one
    // closes, and a third could not open before 75 s, so exactly two are expected.
    l.world.Seconds(36);
    if (level == 1) {
      EXPECT_TRUE(opened.empty()) << "level index 1 is below the minimum level 3 - 1";
      continue;
    }
    // At 25 s after the start, then 25 s after the previous one closed.
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_GE(closes.size(), 1u);
    // The timer is checked once per frame, so an ad may open up to one frame late; the extra 1e-3
    // covers float rounding.
    EXPECT_NEAR(opened[0], start + 25, 1.0 / 60 + 1e-3);
    EXPECT_NEAR(opened[1], closes[0] + 25, 1.0 / 60 + 1e-3);
  }
}

// ---------------------------------------------------------------- rewarded videos

TEST(CustomAds, TheRewardIsAnnouncedAfterTheCloseOrAtOnceAfterItAndOnce) {
  for (engine::RewardTiming timing : {engine::RewardTiming::BeforeClose, engine::RewardTiming::AfterClose}) {
    AdsLevel l(2);
    // Changes a copy of the current settings and stores it back, so that the other settings keep
    // their values.
    engine::AdMediationSettings settings = AdMediation::settings();
    settings.rewardTiming = timing;
    AdMediation::SetSettings(settings);
    Grants grants;
    bool closed = false;
    Strings atClose;
    engine::Subscription onClosed = AdMediation::OnRewardedVideoClosed().Subscribe([&](const engine::AdInfo&) {
      closed = true;
      // Keeps what had been granted at the moment of the close. With BeforeClose the grant is
      // expected in this copy, so the game's own close handling has to run before this handler;
      // with AfterClose the copy is still empty.
      atClose = grants.seen;
    });
    engine::Subscription onRewarded = AdMediation::OnRewardedVideoRewarded().Subscribe([&](const engine::AdInfo&) {
      // The mediation's reward: with the video still on screen nothing is announced yet.
      if (!closed) {
        EXPECT_TRUE(grants.seen.empty());
      }
    });
    l.UntilVideo();
    ASSERT_TRUE(l.ads()->ShowRV(RVType::GIFT));
    l.world.Frame();
    EXPECT_TRUE(l.ads()->waitingRV());
    l.world.Seconds(8);
    EXPECT_EQ(grants.seen, Strings{"validated 5"}) << static_cast<int>(timing);
    // Reported while open: announced in the close; reported after it: at once, after it.
    EXPECT_EQ(atClose, timing == engine::RewardTiming::BeforeClose ? Strings{"validated 5"} : Strings{});
    EXPECT_FALSE(l.ads()->waitingRV());
    // The video closes about 5 s and two frames after the request, while the test runs for 8 s, so
    // the last ad time lies about 3 s in the past. Closing a rewarded video therefore also
    // restarts the interstitial delay.
    EXPECT_NEAR(CustomAds::interstitialTime(), engine::Time::time() - 8 + 5 + 2.0f / 60, 0.1);
  }
}

TEST(CustomAds, AVideoThatDoesNotPayCancelsItsType) {
  struct Case {
    AdsPolicy policy;
    const char* error;  // logged, or null
  };
  const Case cases[] = {
      {AdsPolicy::Skip, nullptr},
      {AdsPolicy::Fail, "Rewarded video show failed : the video could not be played (ads policy: fail)"},
  };
  for (const Case& c : cases) {
    AdsLevel l(2);
    Grants grants;
    l.UntilVideo();
    // Set once a video is loaded, so ShowRV still accepts the request and the outcome is decided
    // during the show. Skip ends without a reward and without an error, Fail logs one, and both
    // must give a single cancellation.
    AdMediation::SetPolicy(c.policy);
    ASSERT_TRUE(l.ads()->ShowRV(RVType::SUCCESS));
    l.world.Seconds(4);
    EXPECT_EQ(grants.seen, Strings{"canceled 1"}) << static_cast<int>(c.policy);
    if (c.error) {
      EXPECT_TRUE(l.world.log().Has(LogLevel::Error, c.error)) << l.world.log().Dump();
    }
  }
}

TEST(CustomAds, WithoutAVideoShowRVIsFalseAndTheAvailabilityIsFollowed) {
  AdsLevel l(2);
  std::vector<bool> changes;
  engine::Subscription onAvailability = CustomAds::OnRVAvailability.Subscribe([&](bool a) { changes.push_back(a); });
  AdMediation::SetPolicy(AdsPolicy::Unavailable);
  l.world.Seconds(2);
  EXPECT_FALSE(CustomAds::AreRewardedVideoAvailable);
  EXPECT_FALSE(l.ads()->ShowRV(RVType::SUCCESS));
  // NONE is refused here and accepted further down, which shows that the result depends on the
  // availability and not on the type.
  EXPECT_FALSE(l.ads()->ShowRV(RVType::NONE));
  AdMediation::SetPolicy(AdsPolicy::Complete);
  l.world.Seconds(1.1f);
  EXPECT_TRUE(CustomAds::AreRewardedVideoAvailable);
  EXPECT_TRUE(l.ads()->ShowRV(RVType::NONE));  // available: true, though nothing shows
  EXPECT_FALSE(changes.empty());
  // Only the final state is fixed; the number of changes before it depends on how the loads happen
  // to fall.
  EXPECT_TRUE(changes.back());
}

TEST(CustomAds, OnlyItsOwnVideosRaiseTheGamesNotifications) {
  AdsLevel l(2);
  Grants grants;
  l.UntilVideo();
  // The framework manager plays its videos through the same mediation, so CustomAds must tell its
  // own videos from others. Without that, this reward would also be announced as a game reward.
  auto* framework = BaseTemplate::Managers::AdsManagerBase::Instance();
  ASSERT_NE(framework, nullptr);
  std::vector<bool> results;
  ASSERT_TRUE(framework->ShowRV([&](bool paid) { results.push_back(paid); }, "WinScreenUnlockReward"));
  l.world.Seconds(8);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(grants.seen.empty());
}

// ---------------------------------------------------------------- banner, activation

TEST(CustomAds, ActiveAdsLoadTheBannerReadTheTimerAndAnnounceThemselves) {
  for (bool active : {true, false}) {
    int activated = 0;
    // Subscribed before the level is built, because the activation is announced while the scene
    // starts and a later subscriber would miss it.
    engine::Subscription onActivated = CustomAds::OnAdActivated.Subscribe([&] { ++activated; });
    AdsLevel l(1, active);
    l.world.Seconds(1);
    EXPECT_EQ(activated, active ? 1 : 0);
    EXPECT_EQ(AdMediation::IsBannerShown(), active);
    // With no remote value set, the interstitial delay is 30 s whether ads are active or not.
    EXPECT_FLOAT_EQ(l.ads()->_interstitialDelay, 30.0f);
  }
}

TEST(CustomAds, ABannerThatFailsIsTriedOnceMore) {
  // The level starts with ads off, so no banner is requested before the failing policy is in
  // place. Start is then called by hand to run the activation under that policy.
  AdsLevel l(1, false);
  AdMediation::SetPolicy(AdsPolicy::Unavailable);
  CustomAds::AreAdsActive = true;
  l.ads()->Start();  // as a level scene with active ads starts
  l.world.Seconds(0.6f);
  // The first failure sets just this flag and leaves the log empty; the retry is the one that logs
  // the error. After about 1.2 s there is still a single entry, so the test expects no further
  // attempt by then.
  EXPECT_TRUE(l.ads()->bannerShowFailed());
  EXPECT_FALSE(l.world.log().Has("Banner load failed"));
  l.world.Seconds(0.6f);
  EXPECT_TRUE(l.world.log().Has(LogLevel::Error, "Banner load failed : no fill (ads policy: unavailable)"));
  EXPECT_EQ(l.world.log().Count("Banner load failed"), 1);
}

TEST(CustomAds, TheDeveloperKeyGrantsTheWheel) {
  AdsLevel l;
  Grants grants;
  // No video is loaded or shown for this: the key raises the validation of SUCCESS_WHEEL directly,
  // and the notification arrives within one frame.
  engine::InputEvents::KeyDown(engine::KeyCode::F);
  l.world.Frame();
  EXPECT_EQ(grants.seen, Strings{"validated 12"});
}

// ---------------------------------------------------------------- store review

TEST(CustomAds, TheReviewIsRequestedThenLaunchedAndErrorsAreLogged) {
  AdsLevel l(1);
  l.ads()->DoRequestReview();
  l.world.Frames(2);
  EXPECT_TRUE(l.world.log().Has(LogLevel::Info, "Request review"));
  EXPECT_TRUE(l.ads()->HasReviewInfo());
  l.ads()->DoLaunchReview();
  l.world.Frames(2);
  // Launching uses up the stored review information, so another launch has to request it again.
  EXPECT_FALSE(l.ads()->HasReviewInfo());
  EXPECT_EQ(LevelScenes::Lines("launch_done").size(), 1u);

  struct Case {
    std::function<void()> arrange;
    bool request;  // DoRequestReview, else DoLaunchReview without information
    const char* error;
  };
  // A launch without stored information first makes its own request, so it can fail at either
  // step, and the error text tells which. Each arrange call makes one operation fail, the next
  // request or the next launch.
  const Case cases[] = {
      {[] { engine::StoreReview::FailNextRequest("NetworkError"); }, true, "CustomAds DoRequestView : NetworkError"},
      {[] { engine::StoreReview::FailNextRequest("NetworkError"); }, false, "CustomAds DoLaunchReview request : NetworkError"},
      {[] { engine::StoreReview::FailNextLaunch("PlayStoreNotFound"); }, false,
       "CustomAds DoLaunchReview launch : PlayStoreNotFound"},
  };
  for (const Case& c : cases) {
    // The log is emptied so that the error found below belongs to this case; the first two use the
    // same error name and differ only in the prefix.
    l.world.log().Clear();
    c.arrange();
    if (c.request) l.ads()->DoRequestReview();
    else l.ads()->DoLaunchReview();
    l.world.Frames(3);
    EXPECT_TRUE(l.world.log().Has(LogLevel::Error, c.error)) << l.world.log().Dump();
    EXPECT_FALSE(l.ads()->HasReviewInfo());
  }
}

// ---------------------------------------------------------------- framework ad manager

TEST(AdsManagerBase, TheCallbackGetsWhetherTheVideoPaidAndEachRequestIsCounted) {
  struct Case {
    AdsPolicy policy;
    bool shown;
    std::vector<bool> results;
  };
  // Skip and Fail start a show and call back with false. Unavailable shows nothing, returns false
  // and does not call back, so a caller that waits for the callback must check the result first.
  const Case cases[] = {
      {AdsPolicy::Complete, true, {true}},
      {AdsPolicy::Skip, true, {false}},
      {AdsPolicy::Fail, true, {false}},
      {AdsPolicy::Unavailable, false, {}},
  };
  for (const Case& c : cases) {
    AdsLevel l(3);
    l.UntilVideo();
    AdMediation::SetPolicy(c.policy);
    auto* manager = dynamic_cast<BaseTemplate::Managers::DemoAdsManager*>(BaseTemplate::Managers::AdsManagerBase::Instance());
    ASSERT_NE(manager, nullptr);
    std::vector<bool> results;
    EXPECT_EQ(manager->ShowRV([&](bool paid) { results.push_back(paid); }, "GalleryUnlockLevel"), c.shown);
    EXPECT_EQ(manager->isPlayingAd, c.shown);
    l.world.Seconds(8);
    EXPECT_EQ(results, c.results) << static_cast<int>(c.policy);
    EXPECT_FALSE(manager->isPlayingAd);
    // The request is counted even when no video could be shown, as in the Unavailable case. It is
    // 1 in each case because every level has a world of its own.
    EXPECT_EQ(SettingsKeys::kRvSeen.Get(), 1);
    EXPECT_EQ(LevelScenes::Lines("RV_Seen"),
              Strings{R"({"service":"secondary","event":"RV_Seen","properties":{"Level_Number":3,"RV_seen":1,"Source":"GalleryUnlockLevel"}})"});
  }
}

TEST(AdsManagerBase, AnInterstitialRequestIsCountedAndCalledBack) {
  AdsLevel l(2);
  auto* manager = BaseTemplate::Managers::AdsManagerBase::Instance();
  std::vector<bool> results;
  // Unlike ShowRV, ShowIS returns true with no ad ready and reports the missing ad by calling back
  // with false.
  EXPECT_TRUE(manager->ShowIS([&](bool shown) { results.push_back(shown); }, "WinScreenBonusLevel"));  // none ready
  l.UntilInterstitialReady();
  EXPECT_TRUE(manager->ShowIS([&](bool shown) { results.push_back(shown); }, "WinScreenBonusLevel"));
  l.world.Seconds(4);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  // Both requests count, the one without an ad as well, so the last event carries FS_seen 2.
  EXPECT_EQ(SettingsKeys::kFsSeen.Get(), 2);
  EXPECT_EQ(LevelScenes::Lines("FS_Seen").back(),
            R"({"service":"secondary","event":"FS_Seen","properties":{"FS_seen":2,"Level_Number":2,"Source":"WinScreenBonusLevel"}})");
}

// ---------------------------------------------------------------- rewarded button

TEST(RVButton, FollowsTheAvailability) {
  AdsLevel l;
  engine::GameObject* root = engine::GameObject::Create("RV");
  auto* rv = root->AddComponent<RVButton>();
  // The references are filled before the first frame, because the component switches these objects
  // when it follows the availability. The button sits on the root itself, so it stays active and
  // only its interactable state changes.
  rv->videoButton.Reset(engine::GameObject::Create("Video", root->transform()));
  rv->loadingButton.Reset(engine::GameObject::Create("Loading", root->transform()));
  rv->rvButton.Reset(root->AddComponent<engine::Button>());
  AdMediation::SetPolicy(AdsPolicy::Unavailable);
  l.world.Frame();
  EXPECT_FALSE(rv->videoButton->activeSelf());
  EXPECT_TRUE(rv->loadingButton->activeSelf());
  EXPECT_FALSE(rv->rvButton->interactable());
  AdMediation::SetPolicy(AdsPolicy::Complete);
  l.UntilVideo();
  // One more frame after the video has become available, so the component can take over the new
  // state before it is checked.
  l.world.Frame();
  EXPECT_TRUE(rv->videoButton->activeSelf());
  EXPECT_FALSE(rv->loadingButton->activeSelf());
  EXPECT_TRUE(rv->rvButton->interactable());
}

}  // namespace atelier::test
