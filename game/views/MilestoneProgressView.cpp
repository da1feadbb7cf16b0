/*
 * Fills the world-progress bar from the milestone model: it looks up the current and next worlds
 * for the game manager's level, sets their icons, and creates one item per level of the current
 * world. Start triggers this unless didPopulate is already set. Each item works out its own state
 * and look in its Init.
 */
#include "game/views/MilestoneProgressView.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "game/state/GameManager.h"
#include "game/views/MilestoneItemView.h"
#include "game/state/MilestoneModel.h"

ATELIER_REFLECT(MilestoneProgressView) {
  b.Field("milestoneModel", &MilestoneProgressView::milestoneModel)
      .Field("milestoneItemTemplate", &MilestoneProgressView::milestoneItemTemplate)
      .Field("itemsContainer", &MilestoneProgressView::itemsContainer)
      .Field("currentWorldIcon", &MilestoneProgressView::currentWorldIcon)
      .Field("nextWorldIcon", &MilestoneProgressView::nextWorldIcon)
      .Field("currentLevelToSet", &MilestoneProgressView::currentLevelToSet)
      .Field("didPopulate", &MilestoneProgressView::didPopulate)
      .Method("Cheat_SetCurrentLevel", &MilestoneProgressView::Cheat_SetCurrentLevel);
}

void MilestoneProgressView::Start() {
  if (!didPopulate) Populate();
}

// Does not test didPopulate itself, so a direct second call adds another set of items. Without a
// model it returns before setting the flag; without a template it still sets the icons and the
// flag.
void MilestoneProgressView::Populate() {
  MilestoneModel* model = milestoneModel.get();
  if (!model) {
    engine::Log::Error("MilestoneProgressView " + gameObject()->name() + ": no milestoneModel");
    return;
  }
  GameManager* game = GameManager::Instance();
  // With no game manager the bar is built as for level 0.
  const int level = game ? game->CurrentLevel() : 0;
  WorldModel* world = model->GetWorldModelForLevel(level);
  WorldModel* next = model->GetNextWorldModelForLevel(level);
  // A world that is not found clears its icon instead of leaving the scene's sprite.
  if (engine::Image* icon = currentWorldIcon.get()) icon->SetSprite(world ? world->worldIcon.get() : nullptr);
  if (engine::Image* icon = nextWorldIcon.get()) icon->SetSprite(next ? next->worldIcon.get() : nullptr);

  MilestoneItemView* original = milestoneItemTemplate.get();
  if (world && original) {
    engine::Transform* parent = itemsContainer ? itemsContainer.get() : transform();
    // Both ends are included: a world with startLevel 5 and endLevel 9 gets five items, numbered 5
    // to 9.
    for (int number = world->startLevel; number <= world->endLevel; ++number)
      if (MilestoneItemView* item = engine::Instantiate(original, parent)) item->Init(model, number);
  } else if (!original) {
    engine::Log::Error("MilestoneProgressView " + gameObject()->name() + ": no milestoneItemTemplate");
  }

  // This must follow the loop, since copies made later would otherwise come after the icons and
  // draw over them when they share a parent.
  if (engine::Image* icon = currentWorldIcon.get()) icon->transform()->SetAsLastSibling();
  if (engine::Image* icon = nextWorldIcon.get()) icon->transform()->SetAsLastSibling();
  didPopulate = true;
}

// Changes only the game manager's level; items already built keep their state.
void MilestoneProgressView::Cheat_SetCurrentLevel() {
  if (GameManager* game = GameManager::Instance()) game->SetCurrentLevel(currentLevelToSet);
}
