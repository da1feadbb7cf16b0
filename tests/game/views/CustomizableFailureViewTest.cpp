// The failure screen of the game's content: it shows itself when FAILURE is entered, with the
// level's fail word and emoji; the level is kept and nothing is marked completed; continue plays
// the level again once the header is visible (at once without a header, the timed continue too);
// its reward is credited in one write.
#include "game/views/CustomizableFailureView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/screens/SuccessScreenFixture.h"
#include "tests/game/support/BootContentFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using BaseTemplate::UI::CustomizableFailureView;
using BaseTemplate::Utils::GameState;
using Values = std::vector<int>;
const std::string kTryAgain = "FailureScreen/ContinueGroup/TryAgain";

struct FailedLevel {
  explicit FailedLevel(int level = 0, const std::function<void(CustomizableFailureView&)>& setUp = {}) : s(w, level) {
    s.Play();
    view = s.failure();
    if (setUp) setUp(*view);
    readyLines = w.log().Count("Ready");
    s.states()->ChangeGameState(GameState::FAILURE);
  }
  // The level scene was loaded again.
  bool Reloaded() { return w.log().Count("Ready") > readyLines; }
  TestWorld w;
  EndScreens s;
  CustomizableFailureView* view = nullptr;
  int readyLines = 0;
};

}  // namespace

TEST(FailureScreen, FailingShowsTheScreenKeepsTheLevelAndCompletesNothing) {
  for (int level : {0, 2}) {
    FailedLevel f(level);
    f.s.Run(0.3f);
    EXPECT_TRUE(f.view->IsDisplayed()) << level;
    EXPECT_TRUE(f.w.log().Has(engine::LogLevel::Warning, "View not found"));
    EXPECT_EQ(f.s.TextOf("FailureScreen/LevelLabel"), "LEVEL " + std::to_string(level + 1) + " FAILED");
    EXPECT_EQ(SettingsKeys::kLevelId.Get(), level);
    for (const std::string& key : f.w.store().Keys()) EXPECT_NE(key.rfind("LevelCompleted", 0), 0u) << key;
    ASSERT_EQ(engine::Analytics::EventsNamed("Level_Failed").size(), 1u);
    EXPECT_TRUE(engine::Analytics::EventsNamed("Level_Passed").empty());
    f.s.Run(1.5f);
    EXPECT_EQ(f.view->_HeaderGroup->alpha(), 1.0f);
  }
}

TEST(FailureScreen, TheFailWordAndTheEmojiFollowTheLevel) {
  struct Case {
    int level, count, index;
  };
  for (const Case& c : {Case{7, 3, 1}, Case{7, 5, 2}, Case{0, 3, 0}, Case{2, 3, 2}, Case{4, 1, 0}})
    EXPECT_EQ(CustomizableFailureView::PickIndex(c.level, c.count), c.index) << c.level << " of " << c.count;
  EXPECT_EQ(CustomizableFailureView::PickIndex(3, 0), -1);

  // Level index 7, three words and five emojis: word 1 and emoji 2.
  FailedLevel f(7, [](CustomizableFailureView& v) {
    const auto& e = v._emojis;
    v._emojis = {e[0], e[1], e[2], e[0], e[1]};
  });
  f.s.Run(1.5f);
  EXPECT_EQ(f.view->_failMessageImage->sprite(), f.view->_failWords[1].get());
  EXPECT_EQ(f.view->_emojiImage->sprite(), f.view->_emojis[2].get());
  EXPECT_EQ(f.s.TextOf("FailureScreen/LevelLabel"), "LEVEL 8 FAILED");
}

TEST(FailureScreen, TryAgainWorksOnlyOnceTheHeaderIsVisible) {
  FailedLevel f(0, [](CustomizableFailureView& v) { v._headerGroupDelayBefore = 2.0f; });
  f.s.Run(1.0f);
  f.s.Tap(kTryAgain);
  f.s.Run(0.2f);
  EXPECT_FALSE(f.Reloaded()) << "the header is still transparent";
  f.s.Run(1.5f);
  ASSERT_GT(f.view->_HeaderGroup->alpha(), 0.9f);
  f.s.Tap(kTryAgain);
  ASSERT_TRUE(f.s.RunUntil([&] { return f.Reloaded(); }, 1));
  EXPECT_EQ(ActiveSceneName(), "Tutorial 1");
  EXPECT_EQ(SettingsKeys::kLevelId.Get(), 0);
}

// Without a header there is nothing to wait for: continue goes on as soon as it can be tapped.
TEST(FailureScreen, WithoutAHeaderTryAgainWorksAtOnce) {
  FailedLevel f(0, [](CustomizableFailureView& v) { v.ChangeShowVariables(false, false, false, false); });
  f.s.Run(0.6f);
  f.s.Tap(kTryAgain);
  ASSERT_TRUE(f.s.RunUntil([&] { return f.Reloaded(); }, 1));
}

TEST(FailureScreen, TheTimedContinueGoesThroughTheSameGate) {
  FailedLevel gated(0, [](CustomizableFailureView& v) {
    v._timed = true;
    v._duration = 0.5f;
    v._headerGroupDelayBefore = 2.0f;
  });
  gated.s.Run(3.0f);
  EXPECT_FALSE(gated.Reloaded());

  FailedLevel open(0, [](CustomizableFailureView& v) {
    v._timed = true;
    v._duration = 0.5f;
    v.ChangeShowVariables(false, false, false, false);
  });
  ASSERT_TRUE(open.s.RunUntil([&] { return open.Reloaded(); }, 1));
}

// The reward is credited in one write when its coins have flown, to what the player has then: no
// step-by-step writes, and coins earned meanwhile stay.
TEST(FailureScreen, TheRewardIsCreditedInOneWriteAndCoinsEarnedMeanwhileStay) {
  FailedLevel f(0, [](CustomizableFailureView& v) { v.ChangeShowVariables(true, false, true, false); });
  f.s.game()->SetReward(300);
  // Header 1 s + reward group 2 s, the count 0.9 s, the coins 0.5 s.
  f.s.Run(3.5f);
  f.s.game()->SetCurrency(f.s.currency() + 50);
  f.s.Run(1.5f);
  EXPECT_EQ(f.s.currencies(), (Values{200, 250, 550}));
}

}  // namespace atelier::test
