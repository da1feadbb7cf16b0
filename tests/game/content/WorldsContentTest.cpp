// The game's worlds (data/worlds/Milestones.asset.json): Studio, Runway and Garden, five levels
// each, then again from the Studio; a level scene builds the environment of its level's world, the
// world's generated set with one material per slot.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/state/MilestoneModel.h"
#include "game/views/EnvironmentView.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::GameContentDir;
using atelier::test::TestWorld;

namespace {

// One expectation per level, shared by both tests: the table test asks the model about every row,
// and the scene test builds a few of them. Levels and positions within a world count from 0, so
// inWorld runs from 0 to 4.
struct WorldCase {
  int level;
  const char* world;  // its environment's name
  int inWorld;
  const char* next;
};

// gtest finds this by argument lookup, so it must stay in the namespace of WorldCase; without it a
// failure would print the struct's raw bytes.
void PrintTo(const WorldCase& c, std::ostream* os) { *os << "level " << c.level << " in " << c.world; }

// The rows take the first and last level of each world, then later rounds. Level 22 is 7 after
// removing one round of 15; 7 / 5 gives world 1, Runway, with 2 left over as the position.
const WorldCase kWorldCases[] = {
    {0, "Studio", 0, "Runway"},  {4, "Studio", 4, "Runway"},  {5, "Runway", 0, "Garden"},  {9, "Runway", 4, "Garden"},
    {10, "Garden", 0, "Studio"}, {14, "Garden", 4, "Studio"}, {15, "Studio", 0, "Runway"}, {22, "Runway", 2, "Garden"},
    {44, "Garden", 4, "Studio"}, {45, "Studio", 0, "Runway"},
};

// A missing world or environment becomes a name that matches no row, so the test reports a
// mismatch instead of crashing.
std::string EnvironmentName(const WorldModel* world) {
  return world && world->environment ? world->environment->name() : "(none)";
}

TEST(WorldsContent, LevelsGoThroughTheThreeWorldsAndRepeat) {
  TestWorld w;
  engine::ContentDir::SetCurrent(GameContentDir());
  auto* model = engine::AssetDatabase::Load<MilestoneModel>("data/worlds/Milestones.asset.json");
  ASSERT_NE(model, nullptr);
  model->Init();
  ASSERT_EQ(model->worlds.size(), 3u);
  EXPECT_EQ(model->TotalLevelCount(), 15);
  for (const WorldCase& c : kWorldCases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(EnvironmentName(model->GetWorldModelForLevel(c.level)), c.world);
    EXPECT_EQ(model->GetLevelInWorld(c.level), c.inWorld);
    // The last world is followed by the first: level 10 in Garden expects Studio next.
    EXPECT_EQ(EnvironmentName(model->GetNextWorldModelForLevel(c.level)), c.next);
  }
  for (const auto& ref : model->worlds) EXPECT_NE(ref->worldIcon.get(), nullptr) << EnvironmentName(ref.get());
}

class LevelEnvironment : public ::testing::TestWithParam<WorldCase> {};

TEST_P(LevelEnvironment, TheLevelBuildsItsWorldsSet) {
  const WorldCase& c = GetParam();
  TestWorld w;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Screen::SetSize(540, 960);
  // Stored before the scene loads, so that the level is already chosen when the environment is
  // built.
  engine::PlayerPrefs::SetInt("LEVEL_ID", c.level);
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Game 1.scene.json")) << w.log().Dump();
  w.Frames(2);
  auto* view = engine::FindObjectOfType<EnvironmentView>();
  ASSERT_NE(view, nullptr);
  engine::GameObject* environment = view->CurrentEnvironment();
  ASSERT_NE(environment, nullptr);
  EXPECT_EQ(environment->name(), std::string(c.world) + "(Clone)");
  // Exactly one child means that no second environment stands beside the level's own.
  EXPECT_EQ(view->transform()->childCount(), 1);
  engine::MeshFilter* set = environment->GetComponentInChildren<engine::MeshFilter>();
  ASSERT_NE(set, nullptr);
  ASSERT_NE(set->sharedMesh(), nullptr);
  EXPECT_GT(set->sharedMesh()->vertexCount(), 0);
  auto* renderer = set->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(static_cast<int>(renderer->sharedMaterials().size()), set->sharedMesh()->subMeshCount());
}

// The level number keeps the names distinct where a world occurs twice, as in Studio0 and
// Studio15.
std::string CaseName(const ::testing::TestParamInfo<WorldCase>& info) {
  return std::string(info.param.world) + std::to_string(info.param.level);
}

// Rows are picked by position: levels 0, 5, 10 and 15, the start of each world and of the second
// round. Inserting a row in the table shifts this choice.
INSTANTIATE_TEST_SUITE_P(Worlds, LevelEnvironment,
                         ::testing::Values(kWorldCases[0], kWorldCases[2], kWorldCases[4], kWorldCases[6]), CaseName);

}  // namespace
