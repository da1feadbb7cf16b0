#pragma once
// One level of the main menu's world-progress bar. The progress view numbers it (level indices
// from the world's first one) and it takes its state from the current level: passed, current or
// upcoming (levels past the last world wrap back to the first). Its look is the state's entry in
// the milestone model: the image tinted, the item's scale multiplied (x and y).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/MilestoneItemParameters.h"
#include "game/state/MilestoneItemState.h"

namespace engine {
class Image;
}
class MilestoneModel;

class MilestoneItemView : public engine::Component {
  ATELIER_OBJECT(MilestoneItemView, engine::Component)
 public:
  // Gives the item its model and level number, then its state and look.
  void Init(MilestoneModel* model, int levelNumber);

  // With c = currentLevel mod totalLevels (currentLevel when there are no levels): above c
  // upcoming, c current, below c passed.
  static MilestoneItemState StateFor(int levelNumber, int currentLevel, int totalLevels);

  int LevelNumber() const { return m_LevelNumber; }
  MilestoneItemState CurrentState() const { return m_CurrentState; }
  const MilestoneItemParameters& CurrentParameters() const { return m_CurrentMilestoneParameters; }

  // Designer fields.
  engine::Ref<engine::Image> milestoneImage;
  float lerpChangeDuration = 0;  // kept for the designers: the look is applied at once

 private:
  void ApplyVisual();

  int m_LevelNumber = 0;
  engine::Ref<MilestoneModel> m_MilestoneModel;
  MilestoneItemState m_CurrentState = MilestoneItemState::Upcoming;
  MilestoneItemParameters m_CurrentMilestoneParameters;
};
