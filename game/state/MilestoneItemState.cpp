/*
 * Registers the three milestone item states by name for reflection.
 */
#include "game/state/MilestoneItemState.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT_ENUM(MilestoneItemState) {
  e.Value("Passed", MilestoneItemState::Passed)
      .Value("Current", MilestoneItemState::Current)
      .Value("Upcoming", MilestoneItemState::Upcoming);
}
