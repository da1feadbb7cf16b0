// The main menu's world-progress bar: one item per level of the current world, each passed,
// current or upcoming, with the look of its state; the icons of this world and the next.
#include "game/views/MilestoneProgressView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/views/MilestoneItemView.h"
#include "game/state/MilestoneModel.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/support/ViewSceneFixture.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using atelier::test::ViewScenes;
using State = MilestoneItemState;

// The current level is wrapped by the total before the comparison: 12 of 10 becomes 2, so item 2
// is current, 3 is upcoming and 0 is passed. With a total of 0 there is nothing to wrap by and the
// level is used as it is: at level 9, item 9 is current and item 8 is passed.
TEST(MilestoneItemView, TheStateComparesTheItemWithTheWrappedCurrentLevel) {
  struct Case {
    int number, current, total;
    State state;
  };
  for (const Case& c : {Case{3, 4, 10, State::Passed}, Case{4, 4, 10, State::Current}, Case{5, 4, 10, State::Upcoming},
                        Case{2, 12, 10, State::Current}, Case{3, 12, 10, State::Upcoming},
                        Case{0, 12, 10, State::Passed}, Case{9, 9, 0, State::Current},
                        Case{8, 9, 0, State::Passed}})
    EXPECT_EQ(MilestoneItemView::StateFor(c.number, c.current, c.total), c.state)
        << c.number << " at " << c.current << " of " << c.total;
}

namespace {

// Builds a model of three worlds and has a progress bar added to the canvas whenever a scene is
// loaded. Until a test calls Load, progress is null and Items() must not be called. The tests
// choose the level through the stored setting, and the frame after Load runs the bar's Start,
// which creates the items.
class WorldProgress : public ::testing::Test {
 protected:
  WorldProgress() {
    // Ten levels in all, counted from zero: world 0 has levels 0 to 2, world 1 has 3 to 7 and
    // world 2 has 8 and 9.
    for (int amount : {3, 5, 2}) {
      auto w = std::make_unique<WorldModel>();
      w->levelAmount = amount;
      auto icon = std::make_unique<engine::Sprite>();
      w->worldIcon = icon.get();
      // The raw pointer is taken before the move below empties w. Moving a unique_ptr leaves the
      // object where it is, so the model's pointer stays good while worlds holds it.
      model.worlds.emplace_back(w.get());
      worlds.push_back(std::move(w));
      icons.push_back(std::move(icon));
    }
    model.milestoneStateParameters = {
        {State::Passed, {engine::Color(0, 1, 0, 1), {0.8f, 0.8f}}},
        {State::Current, {engine::Color(1, 1, 0, 1), {1.5f, 2.0f}}},
        {State::Upcoming, {engine::Color(0.5f, 0.5f, 0.5f, 1), {1, 1}}},
    };
    model.Init();
    // Runs again on a further Load and then points progress at the bar of the new scene.
    scenes.options.extra = [this](engine::Transform* canvas) {
      auto* bar = ViewScenes::Rect("WorldProgress", canvas, {0, 300}, {900, 100})->gameObject();
      progress = bar->AddComponent<MilestoneProgressView>();
      progress->milestoneModel = &model;
      progress->currentWorldIcon = ViewScenes::Rect("CurrentIcon", bar->transform(), {-450, 0}, {100, 100})
                                       ->gameObject()->AddComponent<engine::Image>();
      progress->nextWorldIcon = ViewScenes::Rect("NextIcon", bar->transform(), {450, 0}, {100, 100})
                                    ->gameObject()->AddComponent<engine::Image>();
      engine::GameObject* items = ViewScenes::Rect("Items", bar->transform(), {0, 0}, {800, 100})->gameObject();
      progress->itemsContainer = items->transform();
      // The item template lives under a switched-off holder outside the bar.
      engine::GameObject* holder = ViewScenes::Rect("Templates", canvas, {0, 0}, {60, 60})->gameObject();
      holder->SetActive(false);
      engine::GameObject* templ = ViewScenes::Rect("Milestone", holder->transform(), {0, 0}, {60, 60})->gameObject();
      auto* item = templ->AddComponent<MilestoneItemView>();
      item->milestoneImage = templ->AddComponent<engine::Image>();
      // A scale other than 1 lets the tests tell multiplying the template's scale from replacing
      // it.
      templ->transform()->SetLocalScale({2, 2, 2});
      progress->milestoneItemTemplate = item;
    };
  }
  // Searches below the container, so the template under its own holder is not counted.
  std::vector<MilestoneItemView*> Items() const {
    return progress->itemsContainer->gameObject()->GetComponentsInChildren<MilestoneItemView>();
  }
  TestWorld world;
  ViewScenes scenes{world};
  MilestoneModel model;
  // These two lists own the worlds and sprites that the model refers to by pointer.
  std::vector<std::unique_ptr<WorldModel>> worlds;
  std::vector<std::unique_ptr<engine::Sprite>> icons;
  MilestoneProgressView* progress = nullptr;
};

}  // namespace

TEST_F(WorldProgress, StartBuildsOneItemPerLevelOfTheCurrentWorld) {
  SettingsKeys::kLevelId.Set(4);  // world 1: levels 3 to 7
  scenes.Load(1);
  world.Frame();  // Start
  EXPECT_TRUE(progress->didPopulate);
  std::vector<MilestoneItemView*> items = Items();
  ASSERT_EQ(items.size(), 5u);
  const State expected[] = {State::Passed, State::Current, State::Upcoming, State::Upcoming, State::Upcoming};
  // Item numbers count through all worlds, so the first item here is 3 and not 0. Level 4 is
  // therefore the second item.
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->LevelNumber(), 3 + static_cast<int>(i));
    EXPECT_EQ(items[i]->CurrentState(), expected[i]) << i;
  }
  // The state's look: tint, and the template's scale multiplied on x and y.
  EXPECT_EQ(items[1]->milestoneImage->color(), engine::Color(1, 1, 0, 1));
  // 2 times 1.5 is 3 and 2 times 2 is 4, while z keeps the template's 2.
  EXPECT_EQ(items[1]->transform()->localScale(), engine::Vector3(3, 4, 2));
  EXPECT_EQ(items[0]->transform()->localScale(), engine::Vector3(1.6f, 1.6f, 2));
  EXPECT_EQ(items[4]->milestoneImage->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));

  EXPECT_EQ(progress->currentWorldIcon->sprite(), icons[1].get());
  EXPECT_EQ(progress->nextWorldIcon->sprite(), icons[2].get());
  engine::Transform* bar = progress->transform();
  // The fixture adds both icons before Items, which would leave them at indexes 0 and 1. Finding
  // them in the last two places shows that the view moved them, the current world's icon before
  // the next one's.
  EXPECT_EQ(progress->currentWorldIcon->transform()->GetSiblingIndex(), bar->childCount() - 2);
  EXPECT_EQ(progress->nextWorldIcon->transform()->GetSiblingIndex(), bar->childCount() - 1);

  // Built once.
  progress->Start();
  // A second build would have left ten items in the container.
  EXPECT_EQ(Items().size(), 5u);
}

TEST_F(WorldProgress, LevelsPastTheLastWorldWrapToTheFirst) {
  SettingsKeys::kLevelId.Set(11);  // 11 mod 10 = 1: world 0
  scenes.Load(1);
  world.Frame();
  std::vector<MilestoneItemView*> items = Items();
  // World 0 has three levels, and the wrapped level 1 is the middle one. An unwrapped 11 would lie
  // beyond the last level, 9.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->CurrentState(), State::Passed);
  EXPECT_EQ(items[1]->CurrentState(), State::Current);
  EXPECT_EQ(items[2]->CurrentState(), State::Upcoming);
  EXPECT_EQ(progress->currentWorldIcon->sprite(), icons[0].get());
  EXPECT_EQ(progress->nextWorldIcon->sprite(), icons[1].get());
}

TEST_F(WorldProgress, TheDeveloperControlSetsTheCurrentLevel) {
  scenes.Load(1);
  // The value is zero-based like the stored level. The control writes it to the setting, and the
  // game manager reports the same level without a reload.
  progress->currentLevelToSet = 7;
  progress->Cheat_SetCurrentLevel();
  EXPECT_EQ(SettingsKeys::kLevelId.Get(), 7);
  EXPECT_EQ(scenes.game()->CurrentLevel(), 7);
}
