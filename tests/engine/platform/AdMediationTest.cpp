// The local ad mediation: loads take their time, shows raise their events in later frames, the
// policy ends ads without a window, and with the overlay the player ends them.
#include "engine/platform/AdMediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;
using atelier::test::UITestScene;
using Strings = std::vector<std::string>;

namespace atelier::test {

// Every mediation event as "frame name [id] [detail]", in the order raised.
class AdEventLog {
 public:
  AdEventLog() {
    auto info = [this](const char* name) {
      return [this, name](const AdInfo& i) { Add(std::string(name) + " " + std::to_string(i.id)); };
    };
    auto failed = [this](const char* name) {
      return [this, name](const AdInfo& i, const std::string& d) { Add(std::string(name) + " " + std::to_string(i.id) + " " + d); };
    };
    subs_.push_back(AdMediation::OnRewardedVideoOpened().Subscribe(info("rv_opened")));
    subs_.push_back(AdMediation::OnRewardedVideoRewarded().Subscribe(info("rv_rewarded")));
    subs_.push_back(AdMediation::OnRewardedVideoEnded().Subscribe(info("rv_ended")));
    subs_.push_back(AdMediation::OnRewardedVideoClosed().Subscribe(info("rv_closed")));
    subs_.push_back(AdMediation::OnRewardedVideoShowFailed().Subscribe(failed("rv_show_failed")));
    subs_.push_back(AdMediation::OnRewardedVideoAvailabilityChanged().Subscribe(
        [this](bool a) { Add(std::string("rv_available ") + (a ? "true" : "false")); }));
    subs_.push_back(AdMediation::OnInterstitialReady().Subscribe([this] { Add("is_ready"); }));
    subs_.push_back(AdMediation::OnInterstitialLoadFailed().Subscribe([this](const std::string& d) { Add("is_load_failed " + d); }));
    subs_.push_back(AdMediation::OnInterstitialOpened().Subscribe(info("is_opened")));
    subs_.push_back(AdMediation::OnInterstitialShowSucceeded().Subscribe(info("is_show_succeeded")));
    subs_.push_back(AdMediation::OnInterstitialClicked().Subscribe(info("is_clicked")));
    subs_.push_back(AdMediation::OnInterstitialClosed().Subscribe(info("is_closed")));
    subs_.push_back(AdMediation::OnInterstitialShowFailed().Subscribe(failed("is_show_failed")));
    subs_.push_back(AdMediation::OnBannerLoaded().Subscribe([this] { Add("banner_loaded"); }));
    subs_.push_back(AdMediation::OnBannerLoadFailed().Subscribe([this](const std::string& d) { Add("banner_load_failed " + d); }));
  }
  // The events with the frame they came in, relative to `from`.
  Strings Since(int from) const {
    Strings out;
    for (const auto& [frame, text] : events_)
      if (frame >= from) out.push_back(std::to_string(frame - from) + " " + text);
    return out;
  }
  Strings Names() const {
    Strings out;
    for (const auto& e : events_) out.push_back(e.second);
    return out;
  }
  void Clear() { events_.clear(); }

 private:
  void Add(std::string text) { events_.emplace_back(Time::frameCount(), std::move(text)); }
  std::vector<std::pair<int, std::string>> events_;
  std::vector<Subscription> subs_;
};

}  // namespace atelier::test

using atelier::test::AdEventLog;

namespace {

// Fast, even timings: a video of 1 s, an interstitial of 0.5 s, loads of 0.25 s (15 frames).
AdMediationSettings Quick(RewardTiming timing = RewardTiming::BeforeClose) {
  AdMediationSettings s;
  s.rewardedVideoSeconds = 1;
  s.interstitialSeconds = 0.5f;
  s.skipAfterSeconds = 0.25f;
  s.rewardedReloadSeconds = 0.25f;
  s.interstitialLoadSeconds = 0.25f;
  s.bannerLoadSeconds = 0.25f;
  s.rewardTiming = timing;
  return s;
}

// Runs until a video is available (it loads at start).
void UntilVideo(TestWorld& w) {
  for (int i = 0; i < 600 && !AdMediation::IsRewardedVideoAvailable(); ++i) w.Frame();
  ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
}

}  // namespace

TEST(AdMediation, AVideoLoadsPlaysToItsEndPaysAndTheNextOneLoads) {
  TestWorld w;
  AdEventLog log;
  EXPECT_FALSE(AdMediation::IsRewardedVideoAvailable());  // the first one is loading
  w.Seconds(0.9f);
  EXPECT_FALSE(AdMediation::IsRewardedVideoAvailable());
  w.Seconds(0.2f);  // 1 s, the default load time
  EXPECT_TRUE(AdMediation::IsRewardedVideoAvailable());
  EXPECT_EQ(log.Names(), (Strings{"rv_available true"}));

  log.Clear();
  const int start = Time::frameCount();
  const int id = AdMediation::ShowRewardedVideo("claim_x3");
  EXPECT_GT(id, 0);
  EXPECT_TRUE(log.Names().empty());  // nothing inside the call
  EXPECT_FALSE(AdMediation::IsRewardedVideoAvailable());
  EXPECT_FALSE(AdMediation::Showing());
  w.Frame();
  ASSERT_TRUE(AdMediation::Showing());
  EXPECT_EQ(AdMediation::Showing()->placement, "claim_x3");
  // 5 s of video (300 frames), closed the frame after its end; the next video 1 s later.
  w.Seconds(6.2f);
  const std::string n = std::to_string(id);
  EXPECT_EQ(log.Since(start), (Strings{"1 rv_available false", "1 rv_opened " + n, "301 rv_ended " + n,
                                       "301 rv_rewarded " + n, "302 rv_closed " + n, "362 rv_available true"}));
  EXPECT_FALSE(AdMediation::Showing());
  EXPECT_TRUE(w.log().Has(LogLevel::Info, "ads: rewarded video \"claim_x3\" watched to the end"));
}

TEST(AdMediation, TheRewardComesBeforeOrAfterTheCloseAsSet) {
  struct Case {
    RewardTiming timing;
    Strings order;
  };
  const Case cases[] = {
      // Opened in the frame after the show, watched 60 frames (1 s) later, closed the frame after.
      {RewardTiming::BeforeClose, {"61 rv_ended", "61 rv_rewarded", "62 rv_closed"}},
      {RewardTiming::AfterClose, {"61 rv_ended", "62 rv_closed", "63 rv_rewarded"}},
  };
  for (const Case& c : cases) {
    TestWorld w;
    AdMediation::SetSettings(Quick(c.timing));
    UntilVideo(w);
    AdEventLog log;
    const int start = Time::frameCount();
    const std::string n = std::to_string(AdMediation::ShowRewardedVideo("gift"));
    w.Seconds(1.2f);
    Strings expected = {"1 rv_available false", "1 rv_opened " + n};
    for (const std::string& e : c.order) expected.push_back(e + " " + n);
    EXPECT_EQ(log.Since(start), expected);
  }
}

TEST(AdMediation, ThePolicyDecidesHowAVideoEnds) {
  struct Case {
    AdsPolicy policy;
    bool available;
    Strings events;  // after the show; # is the show's id
  };
  const Case cases[] = {
      {AdsPolicy::Complete, true, {"rv_available false", "rv_opened #", "rv_ended #", "rv_rewarded #", "rv_closed #", "rv_available true"}},
      {AdsPolicy::Skip, true, {"rv_available false", "rv_opened #", "rv_closed #", "rv_available true"}},
      {AdsPolicy::Unavailable, false, {"rv_show_failed # no rewarded video is loaded"}},
      {AdsPolicy::Fail, true, {"rv_show_failed # the video could not be played (ads policy: fail)"}},
  };
  for (const Case& c : cases) {
    TestWorld w;
    AdMediation::SetSettings(Quick());
    AdMediation::SetPolicy(c.policy);
    w.Seconds(1);
    EXPECT_EQ(AdMediation::IsRewardedVideoAvailable(), c.available) << static_cast<int>(c.policy);
    AdEventLog log;
    const std::string id = std::to_string(AdMediation::ShowRewardedVideo("claim_wheel"));
    w.Seconds(2);
    Strings expected;
    for (std::string e : c.events) {
      if (size_t at = e.find('#'); at != std::string::npos) e.replace(at, 1, id);
      expected.push_back(e);
    }
    EXPECT_EQ(log.Names(), expected) << static_cast<int>(c.policy);
  }
}

TEST(AdMediation, UnavailableTakesALoadedVideoAwayAndAnotherPolicyLoadsOneAgain) {
  TestWorld w;
  AdMediation::SetSettings(Quick());
  UntilVideo(w);
  AdEventLog log;
  AdMediation::SetPolicy(AdsPolicy::Unavailable);
  EXPECT_FALSE(AdMediation::IsRewardedVideoAvailable());
  w.Seconds(1);
  EXPECT_FALSE(AdMediation::IsRewardedVideoAvailable());
  AdMediation::SetPolicy(AdsPolicy::Complete);
  w.Seconds(0.3f);
  EXPECT_TRUE(AdMediation::IsRewardedVideoAvailable());
  EXPECT_EQ(log.Names(), (Strings{"rv_available false", "rv_available true"}));
}

TEST(AdMediation, InterstitialsLoadShowCloseAndAreUsedUp) {
  TestWorld w;
  AdMediation::SetSettings(Quick());
  AdEventLog log;
  AdMediation::LoadInterstitial();
  AdMediation::LoadInterstitial();  // one load at a time
  EXPECT_FALSE(AdMediation::IsInterstitialReady());
  w.Seconds(0.3f);
  EXPECT_TRUE(AdMediation::IsInterstitialReady());
  const int start = Time::frameCount();
  const std::string n = std::to_string(AdMediation::ShowInterstitial("between_steps"));
  EXPECT_FALSE(AdMediation::IsInterstitialReady());
  w.Seconds(0.6f);
  EXPECT_EQ(log.Since(start), (Strings{"1 is_opened " + n, "1 is_show_succeeded " + n, "32 is_closed " + n}));
  EXPECT_EQ(log.Names().front(), "is_ready");

  // Nothing loaded: the show fails next frame.
  log.Clear();
  const std::string m = std::to_string(AdMediation::ShowInterstitial());
  EXPECT_TRUE(log.Names().empty());
  w.Frame();
  EXPECT_EQ(log.Names(), (Strings{"is_show_failed " + m + " no interstitial is loaded"}));
}

TEST(AdMediation, InterstitialAndBannerFailuresByPolicy) {
  struct Case {
    AdsPolicy policy;
    Strings events;
    bool bannerShown;
  };
  const Case cases[] = {
      {AdsPolicy::Unavailable,
       {"is_load_failed no fill (ads policy: unavailable)", "banner_load_failed no fill (ads policy: unavailable)",
        "is_show_failed 1 no interstitial is loaded"},
       false},
      {AdsPolicy::Fail, {"is_ready", "banner_loaded", "is_show_failed 1 the interstitial could not be played (ads policy: fail)"}, true},
      {AdsPolicy::Skip, {"is_ready", "banner_loaded", "is_opened 1", "is_show_succeeded 1", "is_closed 1"}, true},
  };
  for (const Case& c : cases) {
    TestWorld w;
    AdMediation::SetSettings(Quick());
    AdMediation::SetPolicy(c.policy);
    AdEventLog log;
    AdMediation::LoadInterstitial();
    AdMediation::LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    w.Seconds(0.3f);
    AdMediation::ShowInterstitial();
    w.Seconds(0.3f);  // the skip policy closes after 0.25 s, before the countdown's end
    EXPECT_EQ(log.Names(), c.events) << static_cast<int>(c.policy);
    EXPECT_EQ(AdMediation::IsBannerShown(), c.bannerShown);
    EXPECT_FALSE(AdMediation::IsInterstitialReady());
  }
  TestWorld w;
  AdMediation::SetSettings(Quick());
  AdMediation::LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
  w.Seconds(0.3f);
  EXPECT_TRUE(AdMediation::IsBannerShown());
  AdMediation::HideBanner();
  EXPECT_FALSE(AdMediation::IsBannerShown());
}

TEST(AdMediation, OneAdAtATime) {
  TestWorld w;
  AdMediation::SetSettings(Quick());
  AdMediation::LoadInterstitial();
  UntilVideo(w);
  AdEventLog log;
  const int first = AdMediation::ShowRewardedVideo("claim_x3");
  const int second = AdMediation::ShowInterstitial();
  w.Frame();
  EXPECT_EQ(log.Names(), (Strings{"rv_available false", "is_show_failed " + std::to_string(second) + " another ad is on screen",
                                  "rv_opened " + std::to_string(first)}));
  EXPECT_TRUE(AdMediation::IsInterstitialReady());  // a refused show does not use it up
}

// ---------------------------------------------------------------- the overlay

namespace {

// A game screen under the overlay: a full-screen button of the game's own canvas.
struct GameUnderOverlay : UITestScene {
  GameUnderOverlay() {
    AdMediation::SetSettings(Quick());
    AdMediation::SetOverlayEnabled(true);
    AdMediation::SetPolicy(std::nullopt);  // the player decides
    Image* image = Panel("GameButton", nullptr, {}, {1080, 1920});
    image->gameObject()->AddComponent<Button>()->onClick.Add(this, [this] { ++gameClicks; });
  }
  // Taps an object of the platform's overlay where it is on screen.
  void TapOverlay(const std::string& name) {
    InputEvents::TapTarget target = UISystem::FindTapTarget("PlatformOverlay/AdOverlay/" + name);
    ASSERT_TRUE(target.found) << target.problem;
    Tap(target.screen);
  }
  bool Has(const std::string& name) { return UISystem::FindTapTarget("PlatformOverlay/AdOverlay/" + name).found; }
  int gameClicks = 0;
};

}  // namespace

TEST(AdOverlay, CoversTheGameBlocksItsInputAndPaysOnlyWhenWatched) {
  GameUnderOverlay w;
  UntilVideo(w);
  AdEventLog log;
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_EQ(w.gameClicks, 1);  // the game's button works while no ad shows
  const int id = AdMediation::ShowRewardedVideo("claim_x3");
  w.Frame();
  // Drawn last: above every game canvas.
  std::vector<UIDrawItem> items = UISystem::BuildDrawList();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().canvas->gameObject()->name(), "PlatformOverlay");
  EXPECT_TRUE(w.Has("Placement"));
  EXPECT_TRUE(w.Has("Skip"));
  EXPECT_FALSE(w.Has("Close"));  // not before the countdown's end
  EXPECT_TRUE(Input::gameInputBlocked());

  // A touch on the ad reaches neither the game's UI nor the touches the game reads.
  InputEvents::PointerDown(UITestScene::Px({0, 300}));
  w.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  InputEvents::PointerUp();
  w.Frame();
  EXPECT_EQ(w.gameClicks, 1);

  // Skipped before its end: closed, nothing paid.
  w.TapOverlay("Skip");
  w.Frame();
  EXPECT_EQ(log.Names(), (Strings{"rv_available false", "rv_opened " + std::to_string(id), "rv_closed " + std::to_string(id)}));
  EXPECT_FALSE(AdMediation::Showing());
  EXPECT_FALSE(Input::gameInputBlocked());
  EXPECT_FALSE(w.Has("Placement"));

  // Watched to the end: the close control appears, the reward is earned, the close ends it.
  UntilVideo(w);
  log.Clear();
  const std::string n = std::to_string(AdMediation::ShowRewardedVideo("gift"));
  w.Seconds(1.1f);
  EXPECT_FALSE(w.Has("Skip"));
  ASSERT_TRUE(w.Has("Close"));
  w.Seconds(1);  // the player takes their time: the ad stays
  EXPECT_TRUE(AdMediation::Showing());
  w.TapOverlay("Close");
  w.Frame();
  EXPECT_EQ(log.Names(), (Strings{"rv_available false", "rv_opened " + n, "rv_ended " + n, "rv_rewarded " + n, "rv_closed " + n}));
  EXPECT_FALSE(Input::gameInputBlocked());
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_EQ(w.gameClicks, 2);
}

TEST(AdOverlay, WithAPolicyTheOverlayEndsItself) {
  GameUnderOverlay w;
  AdMediation::SetPolicy(AdsPolicy::Complete);
  AdMediation::LoadInterstitial();
  w.Seconds(0.3f);
  AdEventLog log;
  const std::string n = std::to_string(AdMediation::ShowInterstitial());
  w.Frame();
  EXPECT_TRUE(w.Has("Countdown"));
  w.TapOverlay("Placement");  // the ad's body: a click on the ad
  w.Seconds(0.6f);
  EXPECT_EQ(log.Names(), (Strings{"is_opened " + n, "is_show_succeeded " + n, "is_clicked " + n, "is_closed " + n}));
  EXPECT_FALSE(w.Has("Countdown"));
  EXPECT_EQ(w.gameClicks, 0);
}
