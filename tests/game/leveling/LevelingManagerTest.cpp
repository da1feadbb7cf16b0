/*
 * Checks how the leveling manager finds the current level and turns it into step values, curve
 * values and a random seed. A test builds a TestWorld, then a LevelingRig that puts the manager on
 * an object of that world and hands it a tuning asset. The level reaches the lookups through
 * SaveLevel, or through the stored LEVEL_ID with or without Init. Init reads the stored level
 * once, so the store has to be written before it. Runs that must not affect each other get a world
 * of their own.
 */
#include "game/leveling/DemoLevelingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "game/leveling/LevelingColors.h"
#include "game/leveling/LevelingFloats.h"
#include "game/leveling/LevelingInts.h"
#include "game/leveling/LevelingStrings.h"
#include "game/leveling/LevelingVector3s.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using namespace BaseTemplate::Leveling;
namespace Prefs = engine::PlayerPrefs;

namespace {

LevelingStrings Step(int lower, AccessMode access, OrderingMode ordering, std::vector<std::string> values) {
  LevelingStrings s;
  s.ContentName = "step from " + std::to_string(lower);
  s.LowerStepLevel = lower;
  s.AccessMode = access;
  s.OrderingMode = ordering;
  s.ContentArray = std::move(values);
  return s;
}

// Declare the world before the rig, because the manager is a component on an object that the world
// creates.
struct LevelingRig {
  explicit LevelingRig(TestWorld& w) {
    variables = std::make_unique<DemoLevelingVariables>();
    manager = w.Object("Leveling")->AddComponent<DemoLevelingManager>();
    manager->m_LevelingVariables = variables.get();
  }
  // The level the lookups use, set the way the game sets it.
  void At(int level) { manager->SaveLevel(level); }
  // The rig owns the asset and the manager is given a bare pointer to it, so the rig must live as
  // long as the manager is used.
  std::unique_ptr<DemoLevelingVariables> variables;
  DemoLevelingManager* manager;
};

}  // namespace

TEST(LevelingManager, TheLevelIsForcedOrCachedOrStored) {
  TestWorld w;
  LevelingRig l(w);
  Prefs::SetInt("LEVEL_ID", 3);
  EXPECT_EQ(l.manager->GetLevel(), 3);
  Prefs::SetInt("LEVEL_ID", 4);
  EXPECT_EQ(l.manager->GetLevel(), 4);  // not cached before Init
  l.manager->Init();
  Prefs::SetInt("LEVEL_ID", 9);
  EXPECT_EQ(l.manager->GetLevel(), 4);  // read once at Init
  l.manager->m_ForceLevel = true;
  l.manager->m_ForcedLevelNumber = 7;
  EXPECT_EQ(l.manager->GetLevel(), 7);
  // Saving while a level is forced still writes 12 to the store, although GetLevel goes on
  // answering 7.
  l.manager->SaveLevel(12);
  EXPECT_EQ(l.manager->GetLevel(), 7);
  w.ReopenStore();
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID"), 12);
  l.manager->m_ForceLevel = false;
  // After Init the level comes from the cache, which held 4 before the save. Getting 12 here shows
  // that SaveLevel updates the cache as well as the store.
  EXPECT_EQ(l.manager->GetLevel(), 12);
}

TEST(LevelingManager, InitSeedsTheRandomGeneratorWithTheLevelAndSetsTheFrameRate) {
  TestWorld w;
  LevelingRig l(w);
  l.variables->TargetFrameRate = 30;
  Prefs::SetInt("LEVEL_ID", 6);
  l.manager->Init();
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  const float drawn = engine::Random::value();
  // Seeding by hand with the level, 6, must give the same first number that was drawn right after
  // Init.
  engine::Random::InitState(6);
  EXPECT_EQ(engine::Random::value(), drawn);
  l.manager->m_IsRandomSeededOnLevels = false;
  // The expected number is drawn from seed 100 first. The same seed is then set again before Init,
  // so the two draws agree only if Init neither reseeds nor uses up a number.
  engine::Random::InitState(100);
  const float unseeded = engine::Random::value();
  engine::Random::InitState(100);
  l.manager->Init();
  EXPECT_EQ(engine::Random::value(), unseeded);
}

TEST(LevelingManager, ThePipelineComesFromTheTuningAsset) {
  TestWorld w;
  LevelingRig l(w);
  EXPECT_EQ(l.manager->GetLevelPipeline(), nullptr);
  LevelPipelineScriptable pipeline;
  l.variables->LevelPipeline = &pipeline;
  EXPECT_EQ(l.manager->GetLevelPipeline(), &pipeline);
  EXPECT_EQ(l.manager->LevelingVars(), l.variables.get());
}

TEST(LevelingManager, StepValuesByLevel) {
  const auto O = AccessMode::ORDERED;
  const auto LOOP = OrderingMode::LOOP;
  const auto KEEP = OrderingMode::KEEP_LAST_VALUE;
  // Level 9 still belongs to the first step and level 10 to the second: a step begins at its own
  // LowerStepLevel.
  const std::vector<LevelingStrings> twoSteps = {Step(0, O, LOOP, {"a", "b", "c"}), Step(10, O, KEEP, {"x", "y", "z"})};
  struct Case {
    const char* label;
    std::vector<LevelingStrings> steps;
    int level;
    std::string value;
    const char* error;  // expected error fragment, or null
  };
  // The expected values follow from the offset, level minus LowerStepLevel. With three values from
  // level 10, level 14 has offset 4: LOOP gives 4 % 3 = 1, "b", and KEEP_LAST_VALUE stops at index
  // 2, "c". Below a step at 5, level 2 has offset -3, a multiple of 3, and lands on "a". Level 3
  // has offset -2, which is no valid index, so an error is expected along with the first value.
  const std::vector<Case> cases = {
      {"first step, first level", twoSteps, 0, "a", nullptr},
      {"looping inside the first step", twoSteps, 4, "b", nullptr},
      {"last level of the first step", twoSteps, 9, "a", nullptr},
      {"second step starts at its lower level", twoSteps, 10, "x", nullptr},
      {"kept last value", twoSteps, 14, "z", nullptr},
      {"ordered loop from 10: level 11", {Step(10, O, LOOP, {"a", "b", "c"})}, 11, "b", nullptr},
      {"ordered loop from 10: level 14", {Step(10, O, LOOP, {"a", "b", "c"})}, 14, "b", nullptr},
      {"ordered keep from 10: level 14", {Step(10, O, KEEP, {"a", "b", "c"})}, 14, "c", nullptr},
      {"below every step, keep", {Step(5, O, KEEP, {"a", "b"})}, 2, "a",
       "The leveling step for level 2 could not be found. The scene has been loaded with values from the first step."},
      {"below every step, loop lands on a value", {Step(5, O, LOOP, {"a", "b", "c"})}, 2, "a",
       "The leveling step for level 2 could not be found."},
      {"below every step, loop below the step", {Step(5, O, LOOP, {"a", "b", "c"})}, 3, "a",
       "The leveling value could not be found."},
      {"single value, random", {Step(0, AccessMode::RANDOM, LOOP, {"only"})}, 8, "only", nullptr},
      {"single value, ordered", {Step(0, O, KEEP, {"only"})}, 8, "only", nullptr},
      {"no steps", {}, 3, "", "The leveling content array is null or empty."},
      {"empty step", {Step(0, O, LOOP, {})}, 4, "", "The leveling variables array for level 4 is null or empty."},
  };
  for (const Case& c : cases) {
    // A new world for each row keeps an error logged by one case from counting in the next.
    TestWorld w;
    LevelingRig l(w);
    l.At(c.level);
    EXPECT_EQ(l.manager->GetStepValue(c.steps), c.value) << c.label;
    if (c.error) EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, c.error)) << c.label << "\n" << w.log().Dump();
    else EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << c.label << "\n" << w.log().Dump();
  }
}

TEST(LevelingManager, FailedLookupsGiveTheKindsDefault) {
  TestWorld w;
  LevelingRig l(w);
  l.At(1);
  const engine::Color colour = l.manager->GetStepValue(std::vector<LevelingColors>{});
  EXPECT_EQ(colour, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(l.manager->GetStepValue(std::vector<LevelingInts>{}), 0);
  EXPECT_EQ(l.manager->GetStepValue(std::vector<LevelingFloats>{}), 0.0f);
  // Here a single step is passed instead of a list of steps, so the fallback of that overload is
  // covered too.
  LevelingVector3s empty;
  EXPECT_EQ(l.manager->GetStepValue(empty), engine::Vector3());
}

// Each draw runs in its own world, so two runs have in common just the stored level 3 and the seed
// that Init takes from it.
TEST(LevelingManager, RandomValuesRepeatOnEveryLoadOfTheLevel) {
  auto draw = [] {
    TestWorld w;
    LevelingRig l(w);
    Prefs::SetInt("LEVEL_ID", 3);
    l.manager->Init();
    LevelingInts step;
    step.AccessMode = AccessMode::RANDOM;
    step.ContentArray = {10, 20, 30, 40, 50, 60, 70};
    std::vector<int> values;
    for (int i = 0; i < 12; ++i) values.push_back(l.manager->GetStepValue(step));
    return values;
  };
  const std::vector<int> first = draw();
  EXPECT_EQ(draw(), first);
  // Without this check, a lookup that kept returning the same element would pass the comparison
  // above.
  EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u);
}

TEST(LevelingManager, CurvesAreEvaluatedAtTheLevel) {
  TestWorld w;
  LevelingRig l(w);
  // The line runs from 1 at level 0 to 2 at level 10, so level 5 gives 1.5. Level 20 lies past the
  // last key and keeps that key's value, 2.
  l.variables->PlayerSizeMultiplier = engine::AnimationCurve::Linear(0, 1, 10, 2);
  l.At(5);
  EXPECT_FLOAT_EQ(l.manager->GetCurveValue(l.variables->PlayerSizeMultiplier), 1.5f);
  l.At(20);
  EXPECT_FLOAT_EQ(l.manager->GetCurveValue(l.variables->PlayerSizeMultiplier), 2.0f);
}
