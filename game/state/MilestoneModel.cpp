/*
 * Maps an ever-growing level number onto a finite list of worlds. Init must run first: it fills
 * the ranges and the total on which the lookups depend.
 */
#include "game/state/MilestoneModel.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(MilestoneModel) {
  b.Field("defaultEnvironment", &MilestoneModel::defaultEnvironment)
      .Field("worlds", &MilestoneModel::worlds)
      .Field("milestoneStateParameters", &MilestoneModel::milestoneStateParameters);
}

void MilestoneModel::Init() {
  // Worlds of 3 and 5 levels get the ranges 0 to 2 and 3 to 7, total 8. A world with 0 levels ends
  // before it starts, so it holds no level.
  int start = 0;
  for (const auto& ref : worlds) {
    WorldModel* world = ref.get();
    if (!world) continue;
    world->startLevel = start;
    world->endLevel = start + world->levelAmount - 1;
    start += world->levelAmount;
  }
  m_TotalLevels = start;
}

WorldModel* MilestoneModel::GetWorldModelForLevel(int level) const {
  // With 8 levels, level 9 becomes 1. The zero test keeps the modulo from dividing by zero before
  // Init or with no worlds.
  if (level >= m_TotalLevels && m_TotalLevels != 0) level %= m_TotalLevels;
  for (const auto& ref : worlds)
    if (WorldModel* world = ref.get(); world && world->Contains(level)) return world;
  return nullptr;
}

int MilestoneModel::GetLevelInWorld(int level) const {
  WorldModel* world = GetWorldModelForLevel(level);
  if (!world || m_TotalLevels == 0) return 0;
  // With ranges 0 to 2 and 3 to 7, level 12 wraps to 4 and gives position 1.
  return level % m_TotalLevels - world->startLevel;
}

WorldModel* MilestoneModel::GetNextWorldModelForLevel(int level) const {
  WorldModel* world = GetWorldModelForLevel(level);
  if (!world || m_TotalLevels == 0) return nullptr;
  // After the last world, (7 + 1) % 8 = 0 leads back to the first.
  return GetWorldModelForLevel((world->endLevel + 1) % m_TotalLevels);
}

const MilestoneItemParameters* MilestoneModel::GetItemParameters(MilestoneItemState state) const {
  for (const MilestoneStateParameters& p : milestoneStateParameters)
    if (p.state == state) return &p.itemParameters;
  return nullptr;
}
