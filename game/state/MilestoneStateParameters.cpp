/*
 * Registers the pairing of an item state with its look as reflected fields.
 */
#include "game/state/MilestoneStateParameters.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT_RECORD(MilestoneStateParameters) {
  b.Field("state", &MilestoneStateParameters::state).Field("itemParameters", &MilestoneStateParameters::itemParameters);
}
