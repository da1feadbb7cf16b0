// The game's per-level tuning: the rating windows of the game's own tuning asset by level, read
// through the scene's leveling manager, and a drag rated with the window of its level.
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/Character.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/leveling/GameLevelingManager.h"
#include "game/leveling/LevelTuning.h"
#include "tests/game/gameplay/cloth/ClothAdjustFixture.h"
#include "tests/game/support/ContentTuning.h"
#include "tests/support/TestWorld.h"

using atelier::test::ContentTuning;
using atelier::test::TestWorld;

namespace {

// A leveling manager on the game's tuning asset, initialised at `level` as the game manager does.
GameLevelingManager* ManagerAt(TestWorld& w, GameLevelingVariables* vars, int level) {
  auto* manager = w.Object("Leveling")->AddComponent<GameLevelingManager>();
  manager->m_LevelingVariables = vars;
  manager->SaveLevel(level);
  manager->Init();
  return manager;
}

}  // namespace

TEST(LevelTuning, TheGamesWindowsKeepTheBuiltInValuesUpToLevelThreeThenTighten) {
  struct Row {
    int level;
    float in, out, good, resize, smooth;
  };
  const Row rows[] = {
      {0, 0.02f, 0.1f, 60, 0.1f, 100},     {2, 0.02f, 0.1f, 60, 0.1f, 100},
      {3, 0.018f, 0.09f, 55, 0.09f, 14},   {5, 0.018f, 0.09f, 55, 0.09f, 14},
      {6, 0.017f, 0.085f, 50, 0.08f, 12},  {9, 0.016f, 0.08f, 45, 0.07f, 10},
      {40, 0.016f, 0.08f, 45, 0.07f, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    TestWorld w;
    GameLevelingVariables* vars = ContentTuning();
    ASSERT_NE(vars, nullptr);
    const LevelTuning t = LevelTuning::For(ManagerAt(w, vars, r.level));
    EXPECT_FLOAT_EQ(t.adjustPerfectDistanceIn, r.in);
    EXPECT_FLOAT_EQ(t.adjustPerfectDistanceOut, r.out);
    EXPECT_FLOAT_EQ(t.adjustGoodBlendOffset, r.good);
    EXPECT_FLOAT_EQ(t.resizePerfectWindow, r.resize);
    EXPECT_FLOAT_EQ(t.smoothMaxTargetValue, r.smooth);
    // The scene's manager is the one the game reads.
    const LevelTuning current = LevelTuning::Current();
    EXPECT_FLOAT_EQ(current.adjustPerfectDistanceIn, r.in);
    EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << w.log().Dump();
  }
}

TEST(LevelTuning, WithoutTheGamesManagerOrStepsTheBuiltInWindowsHold) {
  TestWorld w;
  const LevelTuning none = LevelTuning::Current();
  EXPECT_FLOAT_EQ(none.adjustPerfectDistanceIn, CharacterClothAdjustObjective::kPerfectMaxDistanceIn);
  EXPECT_FLOAT_EQ(none.adjustPerfectDistanceOut, CharacterClothAdjustObjective::kPerfectMaxDistanceOut);
  EXPECT_FLOAT_EQ(none.adjustGoodBlendOffset, CharacterClothAdjustObjective::kGoodMaxBlendOffset);
  EXPECT_FLOAT_EQ(none.resizePerfectWindow, 0.1f);
  GameLevelingVariables empty;
  const LevelTuning t = LevelTuning::For(ManagerAt(w, &empty, 12));
  EXPECT_FLOAT_EQ(t.adjustPerfectDistanceIn, 0.02f);
  EXPECT_FLOAT_EQ(t.smoothMaxTargetValue, 100.0f);
  EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << w.log().Dump();
}

// A release 1.8 cm short of the target: the ring snaps there on level 1 (perfect, done); on
// level 10 the snap is 1.6 cm, so the same release is only good.
TEST(LevelTuning, AReleasePerfectOnTheFirstLevelIsOnlyGoodOnTheTenth) {
  struct Case {
    int level;
    bool perfect;
  };
  for (const Case c : {Case{0, true}, Case{9, false}}) {
    SCOPED_TRACE(c.level);
    atelier::test::ClothAdjustScene s;
    GameLevelingVariables* vars = ContentTuning();
    ASSERT_NE(vars, nullptr);
    auto* manager = s.world.Object("Leveling")->AddComponent<GameLevelingManager>();
    manager->m_LevelingVariables = vars;
    manager->SaveLevel(c.level);
    manager->Init();
    s.Start();
    atelier::test::AdjustRecorder rec(s.cloth);
    ASSERT_TRUE(s.cloth->StartModification(s.a, atelier::test::ClothAdjustScene::OnLineA(0), false));
    s.cloth->DoModification(atelier::test::ClothAdjustScene::OnLineA(atelier::test::ClothAdjustScene::FingerForTravel(0.982f)));
    EXPECT_EQ(s.a->isPerfect(), c.perfect);
    s.cloth->EndModification();
    if (c.perfect) {
      EXPECT_EQ(rec.objectiveDone.size(), 1u);
      EXPECT_TRUE(rec.wrong.empty());
    } else {
      EXPECT_TRUE(rec.objectiveDone.empty());
      ASSERT_EQ(rec.wrong.size(), 1u);
      EXPECT_EQ(rec.wrong[0].score, 1) << "good";
    }
  }
}

// The resize window narrows with the level: a release 8.5 % of the gauge past the target's centre
// is perfect with the built-in window and too far with the tenth level's.
TEST(LevelTuning, TheResizeWindowOfTheTenthLevelRejectsAReleaseTheFirstAccepts) {
  for (int level : {0, 9}) {
    TestWorld w;
    GameLevelingVariables* vars = ContentTuning();
    ASSERT_NE(vars, nullptr);
    const float window = LevelTuning::For(ManagerAt(w, vars, level)).resizePerfectWindow;
    EXPECT_EQ(Character::ResizeDirection(0.5f + 0.085f, 100.0f, window), level == 0 ? 0 : 1) << level;
    EXPECT_EQ(Character::ResizeDirection(0.5f - 0.085f, 100.0f, window), level == 0 ? 0 : -1) << level;
  }
}
