// The game's success screen in the game's own content: the level reward counted up, tripled by
// the ×3 video or taken with no thanks, paid by itself without a video; paid once, in one write;
// continue through an interstitial, the replay's progress given back, and the wheel instead of
// the ×3 offer.
#include "game/screens/CustomSuccessView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>  // the analytics lines' fields
#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "game/economy/ExtraGift.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/CustomAds.h"
#include "tests/game/screens/SuccessScreenFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AdMediation;
using engine::AdsPolicy;
using Values = std::vector<int>;

const std::string kOffer = std::string(EndScreens::kScreen) + "Offer/";
const std::string kNoThanks = std::string(EndScreens::kScreen) + "NoThanksRow/NoThanks";
const std::string kEarned = std::string(EndScreens::kScreen) + "Earned/";

size_t DesignEvents(const std::string& path) {
  size_t n = 0;
  for (const engine::AnalyticsEvent& e : engine::Analytics::EventsNamed("design"))
    if (e.Fields()["path"] == path) ++n;
  return n;
}

// Plays the level and waits until a rewarded video is offered.
void PlayWithVideo(EndScreens& s) {
  s.Play();
  ASSERT_TRUE(s.RunUntil([] { return CustomAds::AreRewardedVideoAvailable; }));
}

}  // namespace

TEST(SuccessScreen, TheX3VideoTriplesTheFirstLevelsRewardAndPaysItOnce) {
  TestWorld w;
  EndScreens s(w);
  PlayWithVideo(s);
  s.Win();
  EXPECT_EQ(s.success()->reward(), 120);
  EXPECT_EQ(SettingsKeys::kLevelId.Get(), 1);
  s.Run(4.5f);
  // The count is over: the amount, and what the video would pay on its button.
  EXPECT_EQ(s.TextOf(kOffer + "Text"), "120");
  EXPECT_EQ(s.TextOf(kOffer + "RVGroup/X3Button/Text"), "+360");
  s.Tap(kOffer + "RVGroup/X3Button");
  ASSERT_TRUE(s.RunUntil([&] { return s.Active(kEarned + "Text"); })) << "the video paid";
  EXPECT_EQ(s.TextOf(kEarned + "Text"), "+360");
  EXPECT_FALSE(s.Active(kOffer + "Text"));
  EXPECT_FALSE(s.Active(kNoThanks));
  EXPECT_TRUE(w.log().Has("Get reward from Ad"));
  ASSERT_TRUE(s.RunUntil([&] { return s.success()->IsSecondPanelShown(); }, 3));
  EXPECT_EQ(s.currencies(), (Values{200, 560})) << "one write of 360";
  EXPECT_EQ(DesignEvents("Success:BuyingRV:X3"), 1u);
  EXPECT_TRUE(s.Active("SuccessScreen/LoadingScreen"));
  EXPECT_FALSE(s.Active(kEarned + "Text"));
}

TEST(SuccessScreen, WithoutAVideoTheRewardIsPaidByItselfAfterTheCountAndTheScreenGoesOn) {
  TestWorld w;
  AdMediation::SetPolicy(AdsPolicy::Unavailable);
  EndScreens s(w);
  s.Play();
  ASSERT_FALSE(CustomAds::AreRewardedVideoAvailable);
  s.Win();
  EXPECT_FALSE(s.Active(kNoThanks)) << "nothing to refuse";
  s.Run(5.3f);
  EXPECT_EQ(s.currency(), 200);
  EXPECT_EQ(s.TextOf(kOffer + "Text"), "120");
  s.Run(0.3f);
  EXPECT_EQ(s.currency(), 320) << "about 5.5 s after the end of the level";
  ASSERT_TRUE(s.RunUntil([&] { return s.success()->IsSecondPanelShown(); }, 1));
  EXPECT_EQ(s.currencies(), (Values{200, 320}));
}

TEST(SuccessScreen, NoThanksTakesTheRewardOfTheLevelPlayed) {
  // R = level × 10 + 120, read before the success moves the level on.
  struct Case {
    int level, reward;
  };
  for (const Case& c : {Case{0, 120}, Case{5, 170}, Case{12, 240}}) {
    TestWorld w;
    EndScreens s(w, c.level, 1000);
    PlayWithVideo(s);
    s.Win();
    EXPECT_EQ(SettingsKeys::kLevelId.Get(), c.level + 1);
    s.Run(5.2f);  // the count, then no thanks comes
    EXPECT_EQ(s.TextOf(kOffer + "Text"), std::to_string(c.reward)) << c.level;
    s.Tap(kNoThanks);
    ASSERT_TRUE(s.RunUntil([&] { return s.success()->IsSecondPanelShown(); }, 3)) << c.level;
    EXPECT_EQ(s.currencies(), (Values{1000, 1000 + c.reward})) << c.level;
    EXPECT_EQ(DesignEvents("Success:BuyingRV:X3"), 0u);
  }
}

TEST(SuccessScreen, NoThanksCannotBeTappedBeforeItShows) {
  TestWorld w;
  EndScreens s(w);
  PlayWithVideo(s);
  s.Win();
  s.Run(3.0f);
  s.Tap(kNoThanks);
  s.Run(2.0f);
  EXPECT_EQ(s.currency(), 200);
  EXPECT_FALSE(s.success()->locked());
  s.Tap(kNoThanks);
  s.Run(1.2f);
  EXPECT_EQ(s.currency(), 320);
}

// A ×3 video closed without its reward leaves the reward to take with no thanks (it is not lost on
// the way to the next level).
TEST(SuccessScreen, ACancelledX3VideoLeavesNoThanksToTakeTheReward) {
  TestWorld w;
  EndScreens s(w);
  PlayWithVideo(s);
  AdMediation::SetPolicy(AdsPolicy::Skip);
  s.Win();
  s.Run(2.5f);
  s.Tap(kOffer + "RVGroup/X3Button");
  ASSERT_TRUE(s.RunUntil([&] { return !s.success()->rvShown(); }, 15)) << "the video ended without paying";
  s.Run(3.0f);
  EXPECT_EQ(s.currency(), 200);
  EXPECT_FALSE(s.success()->IsSecondPanelShown());
  ASSERT_TRUE(s.Active(kNoThanks));
  s.Tap(kNoThanks);
  ASSERT_TRUE(s.RunUntil([&] { return s.success()->IsSecondPanelShown(); }, 3));
  EXPECT_EQ(s.currencies(), (Values{200, 320}));
}

TEST(SuccessScreen, EveryFurtherGrantAfterThePaymentIsIgnored) {
  TestWorld w;
  EndScreens s(w);
  PlayWithVideo(s);
  s.Win();
  s.Run(4.5f);
  s.Tap(kOffer + "RVGroup/X3Button");
  ASSERT_TRUE(s.RunUntil([&] { return s.currency() == 560; }));
  s.success()->Reward();
  s.success()->LaunchEnd();
  s.success()->AskExtraReward();
  CustomAds::OnRewardValidated.Invoke(CustomAds::RVType::SUCCESS);
  s.success()->OnWheelValidated(600);
  s.Run(4.0f);
  EXPECT_EQ(s.currencies(), (Values{200, 560}));
}

TEST(SuccessScreen, AnInterstitialOnTheWayWaitsForItsCloseBeforeGoingOn) {
  TestWorld w;
  EndScreens s(w, 1);
  PlayWithVideo(s);
  s.Run(31.0f);  // the interstitial timer (30 s) has run since the start
  s.Win();
  s.Run(5.2f);
  s.Tap(kNoThanks);
  ASSERT_TRUE(s.RunUntil([&] { return s.success()->waitingInterstitial(); }, 3));
  EXPECT_EQ(s.currency(), 330);
  EXPECT_FALSE(s.Active("SuccessScreen/LoadingScreen"));
  EXPECT_FALSE(s.success()->IsSecondPanelShown());
  ASSERT_TRUE(s.RunUntil([&] { return s.success()->IsSecondPanelShown(); }, 10)) << "the interstitial closed";
  EXPECT_FALSE(s.success()->waitingInterstitial());
  EXPECT_TRUE(s.Active("SuccessScreen/LoadingScreen"));
}

// The extra gift's outcome, validated or refused, shows the loading screen and goes on.
TEST(SuccessScreen, TheExtraGiftsOutcomeGoesOn) {
  for (engine::Event<>* outcome : {&ExtraGift::OnGiftValidated, &ExtraGift::OnGiftCanceled}) {
    TestWorld w;
    EndScreens s(w, 1);
    s.Play();
    s.Win();
    s.Run(1.0f);
    ASSERT_TRUE(s.success()->_extraGift) << "the level UI gives the screen its gift panel";
    EXPECT_FALSE(s.Active("SuccessScreen/LoadingScreen"));
    outcome->Invoke();
    EXPECT_TRUE(s.Active("SuccessScreen/LoadingScreen"));
  }
}

TEST(SuccessScreen, AReplayPaysFromTheProgressLevelAndGivesTheProgressBack) {
  TestWorld w;
  EndScreens s(w, 7);
  CustomGameManager::isReplayingLevel = true;  // as a feed post starts it
  CustomGameManager::launchedLevel = 1;
  PlayWithVideo(s);
  s.Win();
  EXPECT_EQ(SettingsKeys::kLevelId.Get(), 8);
  EXPECT_EQ(s.success()->reward(), 190);
  s.Run(5.2f);
  s.Tap(kNoThanks);
  ASSERT_TRUE(s.RunUntil([&] { return s.success()->IsSecondPanelShown(); }, 3));
  EXPECT_EQ(SettingsKeys::kLevelId.Get(), 7);
  EXPECT_FALSE(CustomGameManager::isReplayingLevel);
  EXPECT_EQ(SettingsKeys::kReplayedLevels.Get(), 1);
  EXPECT_EQ(s.currency(), 390);
}

TEST(SuccessScreen, WithTheFortuneWheelTheX3OfferStaysAway) {
  TestWorld w;
  engine::PublisherSdk::SetRemoteOverride("FortuneWheel", "1");
  EndScreens s(w);
  PlayWithVideo(s);
  s.Win();
  EXPECT_TRUE(s.success()->usesWheel());
  s.Run(6.0f);
  EXPECT_FALSE(s.Active(kOffer + "RVGroup/X3Button"));
  EXPECT_FALSE(s.Active(kNoThanks));
  EXPECT_EQ(s.TextOf(kOffer + "Text"), "0") << "no count";
  s.success()->AskExtraReward();
  s.success()->LaunchEnd();
  s.Run(2.0f);
  EXPECT_EQ(s.currency(), 200) << "the wheel pays";
}

}  // namespace atelier::test
