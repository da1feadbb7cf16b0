// The configurable success view of the game's success screen (the game's content): the continue
// presses (the second panel first, a tenth of a second between accepted presses, the message group
// visible), the level label and nice words, the skip catcher, the framework's reward and score
// counts, and the celebration's particles and haptics.
#include "game/views/CustomizableSuccesView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Audio.h"
#include "engine/ui/Text.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/screens/SuccessScreenFixture.h"
#include "tests/game/support/BootContentFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using Values = std::vector<int>;
constexpr const char* kConfiguredContinueLine = "Succes view : Continue !";

struct WonScreen {
  explicit WonScreen(int level = 0) : s(w, level) {
    s.WithoutBonusScenes();  // the configured second panel, not the bonus level offer
    s.Play();
    s.Win();
    view = s.success();
  }
  TestWorld w;
  EndScreens s;
  BaseTemplate::UI::CustomizableSuccesView* view = nullptr;
};

}  // namespace

TEST(ConfigurableSuccess, TheFirstContinueBringsTheSecondPanelAndCloserPressesAreOne) {
  WonScreen f;
  f.s.Run(3.0f);
  f.view->OnContinueButton();
  f.view->OnContinueButton();
  EXPECT_TRUE(f.view->IsSecondPanelShown());
  EXPECT_FALSE(f.s.Active("SuccessScreen/FirstPanel"));
  EXPECT_TRUE(f.s.Active("SuccessScreen/SecondPanel"));
  EXPECT_EQ(f.w.log().Count(kConfiguredContinueLine), 0);
  f.s.Run(0.05f);
  f.view->OnContinueButton();
  EXPECT_EQ(f.w.log().Count(kConfiguredContinueLine), 0) << "within 0.1 s of the last accepted press";
  f.s.Run(0.1f);
  f.view->OnContinueButton();
  EXPECT_TRUE(f.w.log().Has(std::string(kConfiguredContinueLine) + "False"));
  ASSERT_TRUE(f.s.RunUntil([] { return ActiveSceneName() == "Tutorial 2"; }, 1));
}

TEST(ConfigurableSuccess, ContinueWaitsForTheMessageGroupToShow) {
  WonScreen f;
  f.s.Run(0.2f);
  f.view->OnContinueButton();  // the second panel
  f.s.Run(0.2f);
  ASSERT_LE(f.view->_messageGroup->alpha(), 0.9f);
  f.view->OnContinueButton();
  EXPECT_EQ(f.w.log().Count(kConfiguredContinueLine), 0);
  f.s.Run(1.0f);
  ASSERT_GT(f.view->_messageGroup->alpha(), 0.9f);
  f.view->OnContinueButton();
  EXPECT_EQ(f.w.log().Count(kConfiguredContinueLine), 1);
}

TEST(ConfigurableSuccess, TheLabelCountsTheFeedsPostsAndTheNiceWordFollowsTheLevel) {
  struct Case {
    int level;  // played; the word is that of the level after it
    int posts;
    const char* label;
    const char* word;
  };
  // The label counts the posts with the one this level's photo has just made.
  for (const Case& c : {Case{0, 3, "LEVEL 4 COMPLETED", "nice_gorgeous"}, Case{3, 0, "LEVEL 1 COMPLETED", "nice_amazing"},
                        Case{6, 12, "LEVEL 13 COMPLETED", "nice_fabulous"}}) {
    TestWorld w;
    EndScreens s(w, c.level);
    // The feed keeps a count only with its records (it closes gaps); their pictures do not matter here.
    for (int i = 0; i < c.posts; ++i) SettingsKeys::kInstagramPost.Set(i, R"({"level":0,"data":"","likes":100})");
    SettingsKeys::kInstagramPostAmount.Set(c.posts);
    s.Play();
    s.Win();
    s.Run(0.1f);
    EXPECT_EQ(s.TextOf("SuccessScreen/FirstPanel/TopBand/LevelLabel"), c.label);
    engine::Sprite* word = s.success()->_niceMessageImage->sprite();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->name(), c.word) << c.level;
  }
}

TEST(ConfigurableSuccess, TheSkipCatcherJumpsEveryFadeToItsEnd) {
  WonScreen f;
  f.s.Run(0.3f);  // the view has faded in and takes touches
  EXPECT_EQ(f.view->_RVGroup->alpha(), 0.0f);
  // The photo feed is over the screen while the new photo flies out of it: a first touch ends its
  // count of followers, and the feed goes once the photo has flown.
  f.s.Tap("SuccessScreen/SkipCatcher");
  f.s.Run(0.25f);
  EXPECT_EQ(f.view->_messageGroup->alpha(), 0.0f);
  f.s.Tap("SuccessScreen/SkipCatcher");
  EXPECT_FALSE(f.s.Active("SuccessScreen/SkipCatcher"));
  EXPECT_EQ(f.view->_messageGroup->alpha(), 1.0f);
  EXPECT_EQ(f.view->_RVGroup->alpha(), 1.0f);
  EXPECT_EQ(f.view->_niceMessageImage->transform()->localScale(), engine::Vector3(1, 1, 1));
}

// The framework's reward count credits the reward in one write to the amount of the moment: coins
// that came meanwhile are kept.
TEST(ConfigurableSuccess, TheFrameworkRewardCountCreditsOnceAndKeepsCoinsEarnedMeanwhile) {
  WonScreen f;
  f.s.game()->SetReward(300);
  f.view->PlayRewardAnimationWithDelay(0.2f);
  f.s.Run(0.6f);
  f.s.game()->SetCurrency(f.s.currency() + 50);  // another earning while the count runs
  f.s.Run(1.2f);
  EXPECT_EQ(f.s.currencies(), (Values{200, 250, 550}));
}

TEST(ConfigurableSuccess, TheTextScoreCountsUpAndStampsABestScore) {
  WonScreen f;
  engine::GameObject* label = engine::GameObject::Create("Score");
  label->AddComponent<engine::Text>();
  engine::GameObject* best = engine::GameObject::Create("Best");
  best->AddComponent<engine::Text>();
  engine::GameObject* stamp = engine::GameObject::Create("Stamp");
  f.view->_scoreTexts = {label->GetComponent<engine::TextLabel>()};
  f.view->_bestScoreText = best->GetComponent<engine::TextLabel>();
  f.view->_bestScoreStamp = stamp;
  f.s.game()->SetScore(40);
  f.view->ChangeShowVariables(true, true, false, true, BaseTemplate::UI::CustomizableSuccesView::ScoreType::Text);
  f.view->Show(false);
  EXPECT_EQ(best->GetComponent<engine::TextLabel>()->text(), "BEST SCORE: 40");
  EXPECT_FALSE(stamp->activeSelf());
  f.s.Run(2.6f);  // the score group's 2 s, half the count
  const int midway = std::stoi(label->GetComponent<engine::TextLabel>()->text());
  EXPECT_GT(midway, 5);
  EXPECT_LT(midway, 40);
  f.s.Run(1.0f);
  EXPECT_EQ(label->GetComponent<engine::TextLabel>()->text(), "40");
  EXPECT_TRUE(stamp->activeSelf()) << "40 is the high score";
}

TEST(ConfigurableSuccess, TheStarsShowTheScore) {
  WonScreen f;
  std::vector<engine::GameObject*> stars;
  for (int i = 0; i < 3; ++i) stars.push_back(engine::GameObject::Create("Star"));
  f.view->_stars = {stars[0], stars[1], stars[2]};
  f.s.game()->SetScore(2);
  f.view->ChangeShowVariables(true, true, false, true, BaseTemplate::UI::CustomizableSuccesView::ScoreType::Stars);
  f.view->Show(false);
  EXPECT_TRUE(stars[0]->activeSelf());
  EXPECT_TRUE(stars[1]->activeSelf());
  EXPECT_FALSE(stars[2]->activeSelf());
  // As they land, the star effect once per star, 0.26 s apart, while "sound_on" is 1.
  engine::Audio::ClearPlayed();
  f.s.Run(4.0f);
  size_t played = 0;
  for (const engine::AudioPlay& p : engine::Audio::Played()) played += p.clip == "star";
  EXPECT_EQ(played, 2u);
}

TEST(ConfigurableSuccess, TheCelebrationPlaysTheConfettiAndNineLightHaptics) {
  for (int haptics : {1, 0}) {
    TestWorld w;
    EndScreens s(w);
    SettingsKeys::kHaptics.Set(haptics);
    s.Play();
    s.Win();
    s.Run(0.5f);
    EXPECT_TRUE(engine::Analytics::EventsNamed("light_impact").empty());
    s.Run(2.0f);
    ASSERT_FALSE(s.success()->_winParticles.empty());
    for (auto& particles : s.success()->_winParticles) EXPECT_TRUE(particles->isPlaying()) << haptics;
    EXPECT_EQ(engine::Analytics::EventsNamed("light_impact").size(), haptics ? 9u : 0u);
  }
}

}  // namespace atelier::test
