/*
 * Checks how a run of levels is divided among worlds, and how the environment view uses that
 * division. The model adds up the worlds' level amounts during its initialisation, then maps a
 * level to a world, a position inside it and the world that follows. The view test combines this
 * with the current level of a loaded scene.
 */
#include "game/state/MilestoneModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "game/views/EnvironmentView.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/TestWorld.h"

using atelier::test::LevelScenes;
using atelier::test::TestWorld;

namespace {
struct Worlds {
  // The model is handed plain pointers while the vector below keeps the worlds alive.
  // Initialisation comes last, because the ranges are computed from the complete list.
  Worlds(std::vector<int> amounts) {
    for (int amount : amounts) {
      auto world = std::make_unique<WorldModel>();
      world->levelAmount = amount;
      model.worlds.emplace_back(world.get());
      owned.push_back(std::move(world));
    }
    model.Init();
  }
  WorldModel* at(size_t i) const { return owned[i].get(); }
  MilestoneModel model;
  std::vector<std::unique_ptr<WorldModel>> owned;
};
}  // namespace

TEST(MilestoneModel, WorldsChainTheirLevelRangesAndWrap) {
  Worlds w({3, 5, 2});
  EXPECT_EQ(w.model.TotalLevelCount(), 10);
  struct Case {
    int level;
    size_t world;
    int inWorld;
    size_t next;
  };
  // Amounts 3, 5 and 2 give the ranges 0 to 2, 3 to 7 and 8 to 9. Levels past the end wrap by the
  // total: 24 % 10 = 4, which is position 1 in the second world. After the last world the next is
  // the first again.
  for (const Case& c : {Case{0, 0, 0, 1}, Case{2, 0, 2, 1}, Case{3, 1, 0, 2}, Case{7, 1, 4, 2}, Case{9, 2, 1, 0},
                        Case{10, 0, 0, 1}, Case{24, 1, 1, 2}}) {
    EXPECT_EQ(w.model.GetWorldModelForLevel(c.level), w.at(c.world)) << c.level;
    EXPECT_EQ(w.model.GetLevelInWorld(c.level), c.inWorld) << c.level;
    EXPECT_EQ(w.model.GetNextWorldModelForLevel(c.level), w.at(c.next)) << c.level;
  }
  EXPECT_EQ(w.at(1)->startLevel, 3);
  EXPECT_EQ(w.at(1)->endLevel, 7);
}

TEST(MilestoneModel, NoWorldsNoWorld) {
  Worlds w({});
  EXPECT_EQ(w.model.GetWorldModelForLevel(4), nullptr);
  EXPECT_EQ(w.model.GetLevelInWorld(4), 0);
  EXPECT_EQ(w.model.GetNextWorldModelForLevel(4), nullptr);
}

TEST(EnvironmentView, SpawnsTheEnvironmentOfTheCurrentLevelsWorldAndReplacesIt) {
  TestWorld tw;
  LevelScenes scenes(tw);
  engine::PlayerPrefs::SetInt("LEVEL_ID", 3);
  scenes.Load(1);
  // The environment templates, kept inactive in the level scene.
  engine::GameObject* forest = engine::GameObject::Create("Forest");
  engine::GameObject* beach = engine::GameObject::Create("Beach");
  forest->SetActive(false);
  beach->SetActive(false);
  Worlds w({2, 2});
  w.at(0)->environment = forest;
  w.at(1)->environment = beach;
  auto* view = engine::FindObjectOfType<EnvironmentView>();
  ASSERT_NE(view, nullptr);
  view->milestoneModel = &w.model;
  // Two worlds of two levels each put level 3 in the second one, hence the beach.
  view->SetEnvironment();
  ASSERT_NE(view->CurrentEnvironment(), nullptr);
  EXPECT_EQ(view->CurrentEnvironment()->name(), "Beach(Clone)");
  EXPECT_EQ(view->CurrentEnvironment()->transform()->parent(), view->transform());
  scenes.game()->SetCurrentLevel(0);
  engine::Ref<engine::GameObject> previous(view->CurrentEnvironment());
  view->SetEnvironment();
  // The old environment is checked only after a frame, by which time it has been destroyed and the
  // view has a single child.
  tw.Frame();
  EXPECT_FALSE(previous);
  EXPECT_EQ(view->CurrentEnvironment()->name(), "Forest(Clone)");
  EXPECT_EQ(view->transform()->childCount(), 1);
}
