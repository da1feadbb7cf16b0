// The bonus-level offer: which bonus scene is due at a level, the offer standing in for the success
// screen's second panel when the level pipeline has bonus scenes, and the bonus scene loaded (and
// marked played) when its video pays.
#include "game/screens/AlternativeSecondWinScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AdMediation.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/leveling/ILevelingManager.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/screens/SuccessScreenFixture.h"
#include "tests/game/support/BootContentFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

TEST(BonusOffer, TheBonusSceneDueAtALevel) {
  TestWorld w;
  LevelPipelineScriptable pipeline;
  pipeline.BonusSceneOccurenceStep = 7;
  for (const char* name : {"A", "B", "C", "D"}) pipeline.BonusScenes.push_back({std::string("scenes/") + name});
  // index = (L - 1) / 7, toward zero; on a bonus occurrence ((L + 4) mod 7 = 0) with every bonus
  // scene played, half the list further on.
  struct Case {
    int level;
    bool allPlayed;
    const char* path;
  };
  const Case cases[] = {
      {0, false, "scenes/A"},  {8, false, "scenes/B"}, {15, false, "scenes/C"},
      {3, false, "scenes/A"},  // an occurrence, but not all played
      {3, true, "scenes/C"},   // index 0 + 4 / 2
      {10, true, "scenes/D"},  // index 1 + 2
      {8, true, "scenes/B"},   // no occurrence: the index itself
  };
  for (const Case& c : cases) {
    for (const SceneReference& scene : pipeline.BonusScenes) SettingsKeys::kBonusScenePlayed.Set(scene.scenePath, c.allPlayed ? 1 : 0);
    EXPECT_EQ(AlternativeSecondWinScreen::BonusScenePathFor(pipeline, c.level), c.path) << c.level << " " << c.allPlayed;
  }
  pipeline.BonusSceneOccurenceStep = 0;
  for (const SceneReference& scene : pipeline.BonusScenes) SettingsKeys::kBonusScenePlayed.Set(scene.scenePath, 0);
  EXPECT_EQ(AlternativeSecondWinScreen::BonusScenePathFor(pipeline, 9), "scenes/A") << "no step: index 0";
}

// A video is offered; the level is won, its reward taken as it is, and the second panel is up.
void WinAndGoToTheSecondPanel(EndScreens& s) {
  ASSERT_TRUE(s.RunUntil([] { return engine::AdMediation::IsRewardedVideoAvailable(); }));
  s.Win();
  s.Run(5.2f);
  s.Tap(std::string(EndScreens::kScreen) + "NoThanksRow/NoThanks");
  ASSERT_TRUE(s.RunUntil([&] { return s.success()->IsSecondPanelShown(); }, 3));
  s.Run(0.5f);
}

TEST(BonusOffer, IsDueEveryOccurrenceStepLevelsAndNeverFromABonusLevel) {
  LevelPipelineScriptable pipeline;
  pipeline.BonusSceneOccurenceStep = 7;
  pipeline.BonusScenes = {{"scenes/A"}, {"scenes/B"}};
  struct Case {
    int level;
    bool bonusLevel;
    bool offered;
  };
  const Case cases[] = {{0, false, false}, {1, false, false}, {6, false, false}, {7, false, true},
                        {8, false, false}, {14, false, true}, {7, true, false}, {-7, false, false}};
  for (const Case& c : cases)
    EXPECT_EQ(AlternativeSecondWinScreen::IsOfferedAt(pipeline, c.level, c.bonusLevel), c.offered) << c.level << " " << c.bonusLevel;
  pipeline.BonusSceneOccurenceStep = 0;
  EXPECT_FALSE(AlternativeSecondWinScreen::IsOfferedAt(pipeline, 7, false)) << "no step: never";
  pipeline.BonusSceneOccurenceStep = 7;
  pipeline.BonusScenes.clear();
  EXPECT_FALSE(AlternativeSecondWinScreen::IsOfferedAt(pipeline, 7, false)) << "no bonus scene: never";
}

TEST(BonusOffer, AtALevelWithoutAnOccurrenceTheSuccessScreenShowsItsOwnSecondPanel) {
  TestWorld w;
  EndScreens s(w, 2);  // the success makes it level 3
  s.Play();
  ASSERT_NE(s.success()->alternativeSecondWinScreen(), nullptr) << "the content has bonus scenes";
  ASSERT_NO_FATAL_FAILURE(WinAndGoToTheSecondPanel(s));
  EXPECT_TRUE(s.Active("SuccessScreen/SecondPanel"));
  auto* offer = s.Find("SuccessScreen/BonusOffer")->gameObject()->GetComponent<AlternativeSecondWinScreen>();
  EXPECT_EQ(offer->_group->alpha(), 0.0f);
  EXPECT_FALSE(offer->_group->interactable());
}

TEST(BonusOffer, WithoutBonusScenesTheSuccessScreenKeepsItsOwnSecondPanel) {
  TestWorld w;
  EndScreens s(w);
  s.WithoutBonusScenes();
  s.Run(0.2f);
  EXPECT_EQ(s.success()->alternativeSecondWinScreen(), nullptr);
  auto* offer = s.Find("SuccessScreen/BonusOffer")->gameObject()->GetComponent<AlternativeSecondWinScreen>();
  offer->RVCallback(true);
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "AlternativeSecondWinScreen: the level pipeline has no bonus scene to load"));
  EXPECT_EQ(ActiveSceneName(), "Tutorial 1");
}

TEST(BonusOffer, WithBonusScenesItIsTheSecondPanelAndItsVideoLoadsTheBonusLevel) {
  TestWorld w;
  EndScreens s(w, 6);  // the success makes it level 7: a bonus occurrence
  s.Play();
  LevelPipelineScriptable* pipeline = engine::FindObjectOfType<BaseTemplate::Leveling::ILevelingManager>()->GetLevelPipeline();
  pipeline->BonusScenes = {{"scenes/Tutorial 2.scene.json"}};
  auto* offer = s.Find("SuccessScreen/BonusOffer")->gameObject()->GetComponent<AlternativeSecondWinScreen>();
  offer->Start();  // as at the start of a scene whose pipeline has bonus scenes
  ASSERT_EQ(s.success()->alternativeSecondWinScreen(), offer);
  ASSERT_NO_FATAL_FAILURE(WinAndGoToTheSecondPanel(s));
  EXPECT_FALSE(s.Active("SuccessScreen/SecondPanel")) << "the offer stands in for it";
  EXPECT_EQ(offer->_group->alpha(), 1.0f);
  EXPECT_TRUE(offer->_group->interactable());
  s.Tap("SuccessScreen/BonusOffer/Card/BonusPlayButton");
  EXPECT_TRUE(offer->done());
  ASSERT_TRUE(s.RunUntil([] { return ActiveSceneName() == "Tutorial 2"; }, 10)) << w.log().Dump();
  EXPECT_EQ(SettingsKeys::kBonusScenePlayed.Get("scenes/Tutorial 2.scene.json"), 1);
}

}  // namespace atelier::test
