#pragma once
// The worlds of the level progression, in order. Init chains their level ranges from 0; the
// lookups wrap levels past the last world back to the first (levels loop forever).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/state/MilestoneStateParameters.h"
#include "game/state/WorldModel.h"

class MilestoneModel : public engine::Object {
  ATELIER_OBJECT(MilestoneModel, engine::Object)
 public:
  // Assigns each world its range (start to start + levelAmount - 1) and counts the levels.
  void Init();
  // The world of the level (wrapped by the total when past it); null when no range holds it.
  WorldModel* GetWorldModelForLevel(int level) const;
  // The level's position inside its world.
  int GetLevelInWorld(int level) const;
  // The world after the level's world (the first one after the last).
  WorldModel* GetNextWorldModelForLevel(int level) const;
  int TotalLevelCount() const { return m_TotalLevels; }
  // The world progression is always on (the HUD shows its story text by it).
  bool IsFeatureActive() const { return true; }
  // The look of the world-progress bar's items in a state (the first entry for it); null when the
  // model has none.
  const MilestoneItemParameters* GetItemParameters(MilestoneItemState state) const;

  // Designer fields.
  engine::Ref<engine::GameObject> defaultEnvironment;
  std::vector<engine::Ref<WorldModel>> worlds;
  std::vector<MilestoneStateParameters> milestoneStateParameters;

 private:
  int m_TotalLevels = 0;
};
