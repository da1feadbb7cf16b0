/*
 * Works out whether one level of the progress bar is passed, current or upcoming, then applies
 * that state's colour and scale from the milestone model.
 */
#include "game/views/MilestoneItemView.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/state/GameManager.h"
#include "game/state/MilestoneModel.h"

ATELIER_REFLECT(MilestoneItemView) {
  b.Field("milestoneImage", &MilestoneItemView::milestoneImage)
      .Field("lerpChangeDuration", &MilestoneItemView::lerpChangeDuration);
}

MilestoneItemState MilestoneItemView::StateFor(int levelNumber, int currentLevel, int totalLevels) {
  // The level wraps by the total: with 10 levels and currentLevel 12, c is 2, so items 0 and 1 are
  // passed, 2 is current and 3 is upcoming. The zero check avoids a division by zero.
  const int c = totalLevels != 0 ? currentLevel % totalLevels : currentLevel;
  if (levelNumber > c) return MilestoneItemState::Upcoming;
  if (levelNumber == c) return MilestoneItemState::Current;
  return MilestoneItemState::Passed;
}

void MilestoneItemView::Init(MilestoneModel* model, int levelNumber) {
  m_MilestoneModel = model;
  m_LevelNumber = levelNumber;
  GameManager* game = GameManager::Instance();
  const int current = game ? game->CurrentLevel() : 0;
  m_CurrentState = StateFor(levelNumber, current, model ? model->TotalLevelCount() : 0);
  const MilestoneItemParameters* parameters = model ? model->GetItemParameters(m_CurrentState) : nullptr;
  m_CurrentMilestoneParameters = parameters ? *parameters : MilestoneItemParameters{};
  ApplyVisual();
}

void MilestoneItemView::ApplyVisual() {
  engine::Vector3 scale = transform()->localScale();
  scale.x *= m_CurrentMilestoneParameters.scale.x;
  scale.y *= m_CurrentMilestoneParameters.scale.y;
  transform()->SetLocalScale(scale);
  if (engine::Image* image = milestoneImage.get()) image->SetColor(m_CurrentMilestoneParameters.color);
}
