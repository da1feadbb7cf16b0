// The progressive unlock on the success screen's second panel of the game's content: which
// win-screen object is offered, the level's 10 % and the video's 20 %, the unlock past 100 %, the
// object tried on, and a list too short to offer anything.
#include "game/screens/WinScreenUnlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Image.h"
#include "game/economy/InventoryManager.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/screens/SuccessScreenFixture.h"
#include "tests/game/support/BootContentFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

const std::string kPanel = "SuccessScreen/SecondPanel/Card/";

// The members are built in the order of their declaration: the world, then the scene in it, then
// the two pointers, which the constructor body fills. The pointers belong to the scene and are
// valid only while s is alive.
struct UnlockScreen {
  UnlockScreen() {
    s.Run(0.2f);
    // Find also returns inactive objects, so the component can be fetched before the panel is
    // shown.
    unlock = s.Find("SuccessScreen/SecondPanel")->gameObject()->GetComponent<WinScreenUnlock>();
    inventory = InventoryManager::Instance();
  }
  const ItemObject* Item(int i) const { return inventory->winscreenUnlockableObjects[static_cast<size_t>(i)].get(); }
  // The panel comes up as after the first continue of the success screen.
  void ShowPanel() {
    unlock->gameObject()->SetActive(true);
    // Setup adds the level's 10 % to the stored ratio, so a test must store its own ratio before
    // calling ShowPanel, and a second call would count another level.
    unlock->Setup();
    s.Run(1.0f);
  }
  TestWorld w;
  EndScreens s{w};
  WinScreenUnlock* unlock = nullptr;
  InventoryManager* inventory = nullptr;
};

}  // namespace

TEST(WinScreenUnlock, TheFirstObjectNotOwnedNorCompleteIsOfferedButNeverTheLast) {
  // The content lists four objects: HatRoyal, BeretGold, BagEmerald, ShoesSilver.
  struct Case {
    const char* name;
    int current;              // "CurrentWinscreenObject"
    std::vector<int> owned;
    int completeIndex;        // its ratio 1.2 (-1: none)
    int expected;
  };
  const Case cases[] = {
      {"fresh", 0, {}, -1, 0},
      {"first owned", 0, {0}, -1, 1},
      {"first complete", 0, {}, 0, 1},
      {"from the stored current", 2, {}, -1, 2},
      {"the last is never offered", 3, {}, -1, -1},
      {"all but the last owned", 0, {0, 1, 2}, -1, -1},
  };
  // A new screen per case keeps ownership and ratios from leaking into the next. In the last case
  // the search passes 0, 1 and 2 as owned and must stop before index 3, giving -1.
  for (const Case& c : cases) {
    UnlockScreen f;
    SettingsKeys::kCurrentWinscreenObject.Set(c.current);
    for (int i : c.owned) InventoryManager::UnlockItem(f.Item(i));
    if (c.completeIndex >= 0) SettingsKeys::kWinscreenObjectRatio.Set(c.completeIndex, 1.2f);
    EXPECT_EQ(f.unlock->GetNextObjectIndex(), c.expected) << c.name;
  }
  // The other side of the boundary: a ratio of 1.2 makes the search skip an object, while exactly
  // 1.0 does not, so completeness means strictly above 1.
  UnlockScreen exact;
  SettingsKeys::kWinscreenObjectRatio.Set(0, 1.0f);
  EXPECT_EQ(exact.unlock->GetNextObjectIndex(), 0) << "exactly 100 % is still offered (to unlock with a video)";
}

TEST(WinScreenUnlock, EachLevelAddsTenPercentAndShowsTheObject) {
  struct Case {
    float stored;
    const char* gauge;
    const char* button;
    float fill;
  };
  // The last case goes past the end: 1.0 + 0.1 stores 1.1, while the gauge still reads "100%" and
  // the fill stays at 1.0. The stored ratio is not capped, only its display. The button changes to
  // "Unlock" once the sum reaches 1.0, as with 0.9 + 0.1.
  for (const Case& c : {Case{0, "10%", "+ 20%", 0.1f}, Case{0.6f, "70%", "+ 20%", 0.7f}, Case{0.9f, "100%", "Unlock", 1.0f},
                        Case{1.0f, "100%", "Unlock", 1.0f}}) {
    UnlockScreen f;
    SettingsKeys::kWinscreenObjectRatio.Set(0, c.stored);
    f.ShowPanel();
    EXPECT_NEAR(SettingsKeys::kWinscreenObjectRatio.Get(0), c.stored + 0.1f, 1e-5f) << c.stored;
    EXPECT_EQ(f.s.TextOf(kPanel + "Gauge/Text"), c.gauge) << c.stored;
    EXPECT_EQ(f.s.TextOf(kPanel + "RV/UnlockVideoButton/Text"), c.button) << c.stored;
    EXPECT_NEAR(f.unlock->jauge_fill->fillAmount(), c.fill, 1e-4f) << c.stored;
    EXPECT_NEAR(f.unlock->thumbnail_fill->fillAmount(), c.fill, 1e-4f) << c.stored;
    EXPECT_EQ(f.unlock->thumbnail_fill->sprite(), f.Item(0)->thumbnail.get());
    EXPECT_EQ(f.unlock->thumbnail_bg->sprite(), f.Item(0)->thumbnail.get());
    EXPECT_TRUE(f.s.Active(kPanel + "RV"));
    EXPECT_FALSE(f.s.Active(kPanel + "Continue"));
    EXPECT_FALSE(f.s.Active(kPanel + "Enjoy"));
    EXPECT_FALSE(InventoryManager::ItemIsUnlocked(f.Item(0))) << "the level's share never unlocks";
  }
}

TEST(WinScreenUnlock, AVideoAddsTwentyPercentAndUnlocksPastAHundred) {
  struct Case {
    float stored;  // before the panel's 10 %
    const char* gauge;
    bool unlocked;
  };
  // 0.7 + 0.1 + 0.2 = 1.0: "100%" but still locked until the next level's share; 0.8 + 0.1 + 0.2 = 1.1: unlocked.
  for (const Case& c : {Case{0, "30%", false}, Case{0.7f, "100%", false}, Case{0.8f, "100%", true}}) {
    UnlockScreen f;
    SettingsKeys::kWinscreenObjectRatio.Set(0, c.stored);
    f.ShowPanel();
    // Calls the reward handler directly, so no ad has to be played.
    f.unlock->GetReward_RVSeen();
    f.s.Run(1.0f);
    EXPECT_EQ(f.s.TextOf(kPanel + "Gauge/Text"), c.gauge) << c.stored;
    EXPECT_EQ(InventoryManager::ItemIsUnlocked(f.Item(0)), c.unlocked) << c.stored;
    // Unlocking object 0 moves the stored current index on to 1; otherwise it stays at 0 and the
    // same object is offered again.
    EXPECT_EQ(SettingsKeys::kCurrentWinscreenObject.Get(), c.unlocked ? 1 : 0) << c.stored;
    EXPECT_EQ(f.s.Active(kPanel + "Picture/Halo"), c.unlocked) << c.stored;
    EXPECT_FALSE(f.s.Active(kPanel + "RV"));
    EXPECT_TRUE(f.s.Active(kPanel + "Continue"));
  }
}

TEST(WinScreenUnlock, TheVideoIsAskedOfTheFrameworkAdManagerAndPaysWhenItDoes) {
  UnlockScreen f;
  ASSERT_TRUE(f.s.RunUntil([] { return engine::AdMediation::IsRewardedVideoAvailable(); }));
  f.ShowPanel();
  f.unlock->RV_ButtonClicked();
  // The panel has already brought the ratio to 0.1 and the video brings it to 0.3, so the
  // threshold of 0.25 can only be passed by the reward.
  ASSERT_TRUE(f.s.RunUntil([] { return SettingsKeys::kWinscreenObjectRatio.Get(0) > 0.25f; }, 10));
  EXPECT_NEAR(SettingsKeys::kWinscreenObjectRatio.Get(0), 0.3f, 1e-5f);
  EXPECT_EQ(SettingsKeys::kRvSeen.Get(), 1);
  const std::vector<engine::AnalyticsEvent> seen = engine::Analytics::EventsNamed("RV_Seen");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].line.find(R"("Source":"WinScreenUnlockRewardProgression")"), std::string::npos) << seen[0].line;
}

TEST(WinScreenUnlock, AnObjectTriedOnIsOfferedToKeep) {
  UnlockScreen f;
  // With nothing owned the normal search would give index 0, so showing index 2 proves that the
  // stored try-on takes precedence.
  SettingsKeys::kTastingSkin.Set(2);
  SettingsKeys::kWinscreenObjectRatio.Set(2, 0.95f);
  f.ShowPanel();
  EXPECT_EQ(f.unlock->shownItemIndex(), 2);
  EXPECT_TRUE(f.s.Active(kPanel + "Enjoy"));
  EXPECT_EQ(f.s.TextOf(kPanel + "RV/UnlockVideoButton/Text"), "Keep it");
  f.unlock->GetReward_RVSeen();
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(f.Item(2)));
  // -1 stands for no try-on; it is stored again once the object is kept, so the next panel returns
  // to the normal search.
  EXPECT_EQ(SettingsKeys::kTastingSkin.Get(), -1);

  UnlockScreen cannon;
  SettingsKeys::kTastingSkin.Set(2);
  SettingsKeys::kCannonMode.Set(1);
  cannon.ShowPanel();
  EXPECT_EQ(cannon.unlock->shownItemIndex(), 0) << "cannon mode forgets the try-on";
  EXPECT_EQ(SettingsKeys::kTastingSkin.Get(), -1);
}

TEST(WinScreenUnlock, AStoredTryOnOutsideTheListIsIgnored) {
  UnlockScreen f;
  // The list has four entries, so 40 must be rejected before it is used as an index, and the
  // search then starts as if no try-on were stored.
  SettingsKeys::kTastingSkin.Set(40);
  f.ShowPanel();
  EXPECT_EQ(f.unlock->shownItemIndex(), 0);
}

TEST(WinScreenUnlock, WithOneObjectNothingIsOfferedAndTheSuccessScreenGoesStraightOn) {
  TestWorld w;
  EndScreens s(w);
  s.WithoutBonusScenes();
  s.Play();
  InventoryManager* inventory = InventoryManager::Instance();
  // A single object is also the last one, which the search never offers. The list is cut before
  // Win, so the success screen already finds it short.
  inventory->winscreenUnlockableObjects.resize(1);
  s.Win();
  // Tap requires the object to exist but not to be active, so the test itself must wait until the
  // button can react.
  s.Run(5.2f);
  s.Tap(std::string(EndScreens::kScreen) + "NoThanksRow/NoThanks");
  ASSERT_TRUE(s.RunUntil([] { return ActiveSceneName() == "Tutorial 2"; }, 4)) << w.log().Dump();
  // The fixture starts with 200 coins, so 320 means the level paid 120 without a multiplier from a
  // video.
  EXPECT_EQ(s.currency(), 320);
}

}  // namespace atelier::test
