#pragma once
// A world of the level progression: a run of levelAmount consecutive levels sharing one stage
// environment. The level range is assigned by MilestoneModel::Init.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

class WorldModel : public engine::Object {
  ATELIER_OBJECT(WorldModel, engine::Object)
 public:
  // Whether the assigned range holds the level.
  bool Contains(int level) const { return level >= startLevel && level <= endLevel; }

  // Designer fields.
  engine::Ref<engine::Sprite> worldIcon;  // shown by the main menu's world-progress bar
  engine::Ref<engine::GameObject> environment;  // template of the stage environment
  int levelAmount = 0;

  // Assigned by MilestoneModel::Init: first and last level index of this world.
  int startLevel = 0;
  int endLevel = -1;
};
