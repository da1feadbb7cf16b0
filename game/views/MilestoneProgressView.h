#pragma once
// The main menu's world-progress bar: the icons of the current and the next world, and one item
// per level of the current world (MilestoneItemView), built once when the bar starts. The model's
// level ranges come from its Init (the in-level HUD runs it before the scene starts).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine
class MilestoneItemView;
class MilestoneModel;

class MilestoneProgressView : public engine::Component {
  ATELIER_OBJECT(MilestoneProgressView, engine::Component)
 public:
  void Start() override;
  // Shows the world icons and builds the items of the current world's levels; the icons are moved
  // last among their siblings so they draw over the items.
  void Populate();
  // Developer control: CurrentLevel = currentLevelToSet.
  void Cheat_SetCurrentLevel();

  // Designer fields.
  engine::Ref<MilestoneModel> milestoneModel;
  engine::Ref<MilestoneItemView> milestoneItemTemplate;  // copied once per level
  engine::Ref<engine::Transform> itemsContainer;         // parent of the copies (this object when unset)
  engine::Ref<engine::Image> currentWorldIcon;
  engine::Ref<engine::Image> nextWorldIcon;
  int currentLevelToSet = 0;
  bool didPopulate = false;
};
