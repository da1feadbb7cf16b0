#pragma once
// Designer record of the milestone model: the look of the items in one state.
#include "engine/core/TypeMacros.h"
#include "game/state/MilestoneItemParameters.h"
#include "game/state/MilestoneItemState.h"

struct MilestoneStateParameters {
  MilestoneItemState state = MilestoneItemState::Passed;
  MilestoneItemParameters itemParameters;
  ATELIER_RECORD(MilestoneStateParameters)
};
