/*
 * Registers a milestone item's tint and scale as reflected fields.
 */
#include "game/state/MilestoneItemParameters.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT_RECORD(MilestoneItemParameters) {
  b.Field("color", &MilestoneItemParameters::color).Field("scale", &MilestoneItemParameters::scale);
}
