// The fortune wheel: the sector under the arrow gives the multiplier, the video pays the level
// reward times it (frozen when the video is asked for), no thanks pays the plain reward, the wheel
// pays once; on the success screen of the game's content, initialised as the capture's SetupWheel
// does.
#include "game/screens/RV_FortuneWheel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/PublisherSdk.h"
#include "game/services/CustomAds.h"
#include "tests/game/screens/SuccessScreenFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using Values = std::vector<int>;
const std::string kWheel = std::string(EndScreens::kScreen) + "Wheel";

struct WheelScreen {
  WheelScreen() {
    engine::PublisherSdk::SetRemoteOverride("FortuneWheel", "1");
    s.Play();
    wheel = s.Find(kWheel)->gameObject()->GetComponent<RV_FortuneWheel>();
    // What the capture's SetupWheel does in the success screen's EndLevel.
    s.Win([this] {
      wheel->gameObject()->SetActive(true);
      wheel->Init();
    });
  }
  void Freeze(float z) {
    wheel->StopRotation();
    wheel->arrow->SetLocalEulerAngles({0, 0, z});
    s.Run(1.0f / 60.0f);
  }
  TestWorld w;
  EndScreens s{w};
  RV_FortuneWheel* wheel = nullptr;
};

}  // namespace

TEST(FortuneWheel, TheSectorUnderTheArrowGivesTheMultiplier) {
  TestWorld w;
  RV_FortuneWheel* wheel = w.Object("Wheel")->AddComponent<RV_FortuneWheel>();
  wheel->multiplicator_1 = 2;
  wheel->multiplicator_2 = 3;
  wheel->multiplicator_3 = 4;
  wheel->multiplicator_4 = 5;
  // The local z angle in degrees (negative angles read as z + 360: -24° is 336°).
  struct Case {
    float z;
    int multiplier;
  };
  for (const Case& c : {Case{85, 2}, Case{60, 2}, Case{36.5f, 2}, Case{36, 3}, Case{10, 3}, Case{0, 3}, Case{-23.5f, 3},
                        Case{-24, 4}, Case{-46, 4}, Case{-67.5f, 4}, Case{-68, 5}, Case{-85, 5}, Case{199, 2},
                        Case{200, 5}, Case{360 + 10, 3}})
    EXPECT_EQ(wheel->MultiplierAt(c.z), c.multiplier) << c.z;
}

TEST(FortuneWheel, TheArrowSwingsBetweenBothEndsAndTheAmountFollowsIt) {
  WheelScreen f;
  EXPECT_EQ(f.wheel->reward, 120);
  EXPECT_EQ(f.s.TextOf(kWheel + "/WheelNoThanks/Amount"), "120");
  std::vector<int> seen;
  float lowest = 0, highest = 0;
  for (int i = 0; i < 120; ++i) {
    f.s.Run(1.0f / 60.0f);
    float z = f.wheel->arrow->localEulerAngles().z;
    if (z > 180) z -= 360;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
    EXPECT_EQ(f.s.TextOf(kWheel + "/WheelClaimButton/Text"), std::to_string(f.wheel->reward_multiplicated));
    if (seen.empty() || seen.back() != f.wheel->reward_multiplicated) seen.push_back(f.wheel->reward_multiplicated);
  }
  EXPECT_NEAR(highest, 85, 3);
  EXPECT_NEAR(lowest, -85, 3);
  // From 0° up to +85°, down to -85° and back up: ×3, ×2, ×3, ×4, ×5, ×4 …
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6), (std::vector<int>{360, 240, 360, 480, 600, 480}));
}

TEST(FortuneWheel, TheNoThanksButtonComesAfterTwoSeconds) {
  WheelScreen f;
  f.s.Run(1.8f);  // the wheel started 0.1 s before the screen showed
  EXPECT_FALSE(f.s.Active(kWheel + "/WheelNoThanks"));
  f.s.Run(0.2f);
  EXPECT_TRUE(f.s.Active(kWheel + "/WheelNoThanks"));
}

TEST(FortuneWheel, TheVideoPaysTheMultipleUnderTheFrozenArrow) {
  WheelScreen f;
  f.Freeze(10);
  CustomAds::OnRewardValidated.Invoke(CustomAds::RVType::SUCCESS_WHEEL);
  f.s.Run(0.4f);
  EXPECT_EQ(f.s.currency(), 200);
  f.s.Run(0.2f);
  EXPECT_EQ(f.s.currency(), 560) << "120 × 3, 0.5 s later";
  EXPECT_FALSE(f.s.success()->IsSecondPanelShown());
  f.s.Run(2.0f);
  EXPECT_TRUE(f.s.success()->IsSecondPanelShown()) << "2.5 s after the video";
  CustomAds::OnRewardValidated.Invoke(CustomAds::RVType::SUCCESS_WHEEL);
  f.wheel->CancelWheel();
  f.s.Run(3.0f);
  EXPECT_EQ(f.s.currencies(), (Values{200, 560}));
}

TEST(FortuneWheel, TheVideoButtonFreezesTheArrowAndAsksForTheWheelsVideoOnce) {
  WheelScreen f;
  ASSERT_TRUE(f.s.RunUntil([] { return engine::AdMediation::IsRewardedVideoAvailable(); }));
  f.s.Run(0.3f);
  f.wheel->ShowRV();
  const float frozen = f.wheel->arrow->localEulerAngles().z;
  const int paid = 120 * f.wheel->MultiplierAt(frozen);
  f.wheel->ShowRV();
  f.s.Run(1.0f / 60.0f);
  ASSERT_TRUE(engine::AdMediation::Showing());
  EXPECT_EQ(engine::AdMediation::Showing()->placement, "claim_wheel");
  f.s.Run(1.0f);
  EXPECT_EQ(f.wheel->arrow->localEulerAngles().z, frozen);
  ASSERT_TRUE(f.s.RunUntil([&] { return f.s.currency() != 200; }, 10));
  EXPECT_EQ(f.s.currency(), 200 + paid);
  EXPECT_TRUE(f.w.log().Has("ads: rewarded video \"claim_wheel\" opened"));
  EXPECT_EQ(f.w.log().Count("ads: rewarded video \"claim_wheel\" opened"), 1);
}

// A tap while no video is available shows nothing: the arrow swings on and a later tap, once a
// video has loaded, gets it.
TEST(FortuneWheel, AVideoButtonTappedWithoutAVideoLeavesTheWheelSwingingAndClaimable) {
  WheelScreen f;
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Unavailable);
  ASSERT_TRUE(f.s.RunUntil([] { return !engine::AdMediation::IsRewardedVideoAvailable(); }, 3));
  f.wheel->ShowRV();
  EXPECT_FALSE(f.wheel->claimed());
  const float before = f.wheel->arrow->localEulerAngles().z;
  f.s.Run(0.2f);
  EXPECT_NE(f.wheel->arrow->localEulerAngles().z, before) << "the arrow still swings";
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Complete);
  ASSERT_TRUE(f.s.RunUntil([] { return engine::AdMediation::IsRewardedVideoAvailable(); }, 5));
  f.wheel->ShowRV();
  EXPECT_TRUE(f.wheel->claimed());
  f.s.Run(1.0f / 60.0f);
  ASSERT_TRUE(engine::AdMediation::Showing());
  EXPECT_EQ(engine::AdMediation::Showing()->placement, "claim_wheel");
}

TEST(FortuneWheel, NoThanksPaysThePlainRewardAndTheWheelPaysNothingMore) {
  WheelScreen f;
  f.s.Run(3.0f);  // the no-thanks button is up and the skip catcher gone
  f.s.Tap(kWheel + "/WheelNoThanks");
  f.s.Run(0.6f);
  EXPECT_EQ(f.s.currency(), 320);
  f.wheel->ShowRV();
  CustomAds::OnRewardValidated.Invoke(CustomAds::RVType::SUCCESS_WHEEL);
  f.s.Run(3.0f);
  EXPECT_EQ(f.s.currencies(), (Values{200, 320}));
  EXPECT_TRUE(f.s.success()->IsSecondPanelShown());
}

}  // namespace atelier::test
