/*
 * Registers a world's designer fields; the computed level range is left out.
 */
#include "game/state/WorldModel.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(WorldModel) {
  b.Field("worldIcon", &WorldModel::worldIcon)
      .Field("environment", &WorldModel::environment)
      .Field("levelAmount", &WorldModel::levelAmount);
}
