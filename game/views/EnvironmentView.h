#pragma once
// The stage environment of a level scene: the environment template of the current level's world,
// spawned under this object at scene start.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/state/MilestoneModel.h"

class EnvironmentView : public engine::Component {
  ATELIER_OBJECT(EnvironmentView, engine::Component)
 public:
  // Replaces the environment spawned before (if any) by the one of the current level's world.
  void SetEnvironment();
  engine::GameObject* CurrentEnvironment() const { return m_Environment.get(); }

  engine::Ref<MilestoneModel> milestoneModel;

 private:
  engine::Ref<engine::GameObject> m_Environment;
};
