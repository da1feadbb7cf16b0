/*
 * Swaps the environment under this view for an instance of the one the milestone model gives for
 * the current level; if the model, game manager, world or environment is missing, the old one
 * still goes and none replaces it.
 */
#include "game/views/EnvironmentView.h"

#include "engine/core/Reflection.h"
#include "engine/scene/Instantiate.h"
#include "game/state/GameManager.h"

ATELIER_REFLECT(EnvironmentView) { b.Field("milestoneModel", &EnvironmentView::milestoneModel); }

void EnvironmentView::SetEnvironment() {
  if (engine::GameObject* previous = m_Environment.get()) engine::Object::Destroy(previous);
  m_Environment.Reset();
  MilestoneModel* model = milestoneModel.get();
  GameManager* game = GameManager::Instance();
  if (!model || !game) return;
  WorldModel* world = model->GetWorldModelForLevel(game->CurrentLevel());
  if (!world || !world->environment) return;
  m_Environment = engine::Instantiate(world->environment.get(), transform());
}
