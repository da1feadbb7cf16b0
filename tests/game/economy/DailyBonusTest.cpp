// The daily bonus panel of the game's content in a scene with the game manager and the ad
// orchestration: it is offered once a local calendar day (the engine clock), a claim credits its
// coins at once and the panel closes later, a watched video pays 600 and anything short of that
// the plain 200, and a video that cannot show leaves both claims open.
#include "game/economy/DailyBonus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AdMediation;
using engine::AdsPolicy;
using engine::LogLevel;
using Check = DailyBonus::Check;

constexpr int kCoins = 1000;

// A scene holding the game's daily bonus panel, the game manager and the ads, with the clock at
// `now` and `stored` under "DailyReward" (none: never written).
struct BonusScene {
  BonusScene(const char* now, std::optional<int> stored, std::optional<AdsPolicy> policy = AdsPolicy::Complete) {
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::Clock::Start(*engine::Clock::Parse(now));
    AdMediation::SetPolicy(policy);
    CustomAds::AreAdsActive = true;
    SettingsKeys::kFirstLoad.Set(1);
    SettingsKeys::kCurrency.Set(kCoins);
    if (stored) SettingsKeys::kDailyReward.Set(*stored);
    engine::SceneManager::LoadSceneFromJson(R"({"objects": [
      {"name": "GlobalStateManager", "components": [{"type": "GlobalStateManager", "StartState": "MAIN_MENU"}]},
      {"name": "Ads", "components": [{"type": "CustomAds"}]},
      {"name": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
       "children": [{"prefab": "prefabs/ui/DailyBonus.prefab.json"}]},
      {"name": "GameManager", "components": [{"type": "CustomGameManager", "m_UseMainCamera": false}]}]})",
                                            "scenes/Bonus.scene.json", engine::LoadSceneMode::Single);
    bonus = engine::FindObjectOfType<DailyBonus>();
    if (!bonus) ADD_FAILURE() << world.log().Dump();
    world.Frame();
  }
  ~BonusScene() { ResetGameFlags(); }
  int coins() const { return SettingsKeys::kCurrency.Get(); }
  bool videoUsable() const { return bonus->_extraButton->interactable(); }
  void UntilVideo() {
    for (int i = 0; i < 300 && !AdMediation::IsRewardedVideoAvailable(); ++i) world.Frame();
    ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
  }
  TestWorld world;
  DailyBonus* bonus = nullptr;
};

}  // namespace

TEST(DailyBonus, TheDecisionComparesCalendarDays) {
  struct Case {
    int stored, today;
    Check check;
  };
  const Case cases[] = {
      {0, 20240501, Check::FirstStart},     {20240501, 20240501, Check::SameDay},
      {20240501, 20240502, Check::NewDay},  {20231231, 20240101, Check::NewDay},
      {20240502, 20240501, Check::ClockBehind},
      {37, 20240501, Check::NewDay},  // a seconds value of an older build: a day long gone
      {-20240501, 20240501, Check::NewDay},  // a damaged day before any date
      {2147483647, 20240501, Check::ClockBehind},  // a damaged day after any date: nothing until the clock passes it
  };
  for (const Case& c : cases) EXPECT_EQ(DailyBonus::Decide(c.stored, c.today), c.check) << c.stored << " " << c.today;
}

TEST(DailyBonus, TheStartOffersTheBonusOnceALocalDay) {
  struct Case {
    std::optional<int> stored;
    const char* now;
    bool offered;
    int storedAfter;
    const char* line;
  };
  const Case cases[] = {
      {std::nullopt, "2024-05-01T09:30:00+02:00", false, 20240501, "Daily bonus: first start, day 20240501 stored"},
      {20240501, "2024-05-01T23:59:59+02:00", false, 20240501, "Daily bonus: already offered on 20240501"},
      {20240501, "2024-05-02T00:00:01+02:00", true, 20240502, "Daily bonus: offered on day 20240502"},
      // 04:30 UTC on 2 May is still the first of May at -05:00: the local day counts.
      {20240501, "2024-05-01T23:30:00-05:00", false, 20240501, "Daily bonus: already offered on 20240501"},
      // A clock set back shows nothing and writes nothing.
      {20240502, "2024-05-01T12:00:00+02:00", false, 20240502,
       "Daily bonus: the clock reads day 20240501, before the stored day 20240502; nothing is offered or stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    BonusScene s(c.now, c.stored);
    ASSERT_NE(s.bonus, nullptr);
    EXPECT_EQ(s.bonus->shown(), c.offered);
    auto* group = s.bonus->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->interactable(), c.offered);
    EXPECT_EQ(group->blocksRaycasts(), c.offered);
    EXPECT_EQ(SettingsKeys::kDailyReward.Get(), c.storedAfter);
    EXPECT_TRUE(s.world.log().Has(c.line)) << s.world.log().Dump();
  }
}

TEST(DailyBonus, APlainClaimCreditsTwoHundredAtOnceAndThePanelClosesLater) {
  BonusScene s("2024-05-02T09:30:00+02:00", 20240501);
  ASSERT_TRUE(s.bonus->shown());
  auto* burst = s.bonus->_rewardAnim.get();
  s.bonus->ClaimDailyReward();
  EXPECT_EQ(s.coins(), kCoins + 200) << "credited with the claim, before any count-up";
  EXPECT_EQ(burst->rectTransforms.size(), static_cast<size_t>(CoinsTranslateAnim::kMaxCoins)) << "60 asked, 25 at most";
  s.bonus->ClaimDailyReward();
  s.bonus->ClaimDailyRewardWithBonus();
  EXPECT_EQ(s.coins(), kCoins + 200) << "one claim per showing";
  s.world.Seconds(2.4f);
  EXPECT_TRUE(s.bonus->shown());
  s.world.Seconds(0.2f);
  EXPECT_FALSE(s.bonus->shown());
  EXPECT_EQ(s.coins(), kCoins + 200);
}

TEST(DailyBonus, AWatchedVideoPaysSixHundredOnce) {
  BonusScene s("2024-05-02T09:30:00+02:00", 20240501);
  s.UntilVideo();
  EXPECT_TRUE(s.videoUsable());
  EXPECT_TRUE(s.bonus->_rvIcon->activeSelf());
  EXPECT_FALSE(s.bonus->_loadingWheel->activeSelf());
  s.bonus->_extraButton->Press();
  EXPECT_TRUE(s.bonus->locked());
  EXPECT_EQ(s.coins(), kCoins) << "nothing before the video has been watched";
  s.world.Seconds(6);
  EXPECT_EQ(s.coins(), kCoins + 600);
  EXPECT_EQ(s.bonus->_extraRewardAnim->rectTransforms.size(), 25u);
  EXPECT_TRUE(s.bonus->_rewardAnim->rectTransforms.empty());
  s.world.Seconds(3);
  EXPECT_FALSE(s.bonus->shown());
  EXPECT_EQ(s.coins(), kCoins + 600);
}

TEST(DailyBonus, AVideoNotWatchedToItsEndPaysThePlainTwoHundred) {
  for (AdsPolicy policy : {AdsPolicy::Skip, AdsPolicy::Fail}) {
    SCOPED_TRACE(static_cast<int>(policy));
    BonusScene s("2024-05-02T09:30:00+02:00", 20240501, policy);
    s.UntilVideo();
    s.bonus->ClaimDailyRewardWithBonus();
    s.world.Seconds(6);
    EXPECT_EQ(s.coins(), kCoins + 200);
    EXPECT_EQ(s.bonus->_rewardAnim->rectTransforms.size(), 25u);
    s.world.Seconds(3);
    EXPECT_FALSE(s.bonus->shown());
    EXPECT_EQ(s.coins(), kCoins + 200);
  }
}

TEST(DailyBonus, WithoutAVideoTheSpinnerTurnsAndBothClaimsStayOpen) {
  BonusScene s("2024-05-02T09:30:00+02:00", 20240501, AdsPolicy::Unavailable);
  s.world.Seconds(2);
  EXPECT_FALSE(s.videoUsable());
  EXPECT_FALSE(s.bonus->_rvIcon->activeSelf());
  engine::Transform* wheel = s.bonus->_loadingWheel->transform();
  EXPECT_TRUE(wheel->gameObject()->activeSelf());
  const float before = wheel->localEulerAngles().z;
  s.world.Seconds(0.5f);
  EXPECT_NEAR(std::fmod(before - wheel->localEulerAngles().z + 360.0f, 360.0f), 90, 1.5f) << "−180° a second";
  // The bonus asked for anyway (the button's own state aside): no video, no lock.
  s.bonus->ClaimDailyRewardWithBonus();
  EXPECT_FALSE(s.bonus->locked());
  EXPECT_TRUE(s.world.log().Has(LogLevel::Warning, "Daily bonus: no video could be shown; both claims stay open"));
  s.bonus->ClaimDailyReward();
  EXPECT_EQ(s.coins(), kCoins + 200);
}

TEST(DailyBonus, TheVideoButtonFollowsTheAvailability) {
  BonusScene s("2024-05-02T09:30:00+02:00", 20240501);
  EXPECT_FALSE(s.videoUsable()) << "the first video loads a second after the start";
  s.UntilVideo();
  s.world.Frame();
  EXPECT_TRUE(s.videoUsable());
  CustomAds::OnRVAvailability.Invoke(false);
  EXPECT_FALSE(s.videoUsable());
  EXPECT_TRUE(s.bonus->_loadingWheel->activeSelf());
}

}  // namespace atelier::test
