/*
 * Serves one of two designer lists of points, by reference, so callers see later edits of that
 * list and copy nothing.
 */
#include "game/gameplay/camera/CameraBounds.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ATELIER_REFLECT(CameraBounds) {
  b.Field("_manualSetUp", &CameraBounds::_manualSetUp)
      .Field("_boundsObject", &CameraBounds::_boundsObject)
      .Field("_manualBoundsObject", &CameraBounds::_manualBoundsObject);
}

const std::vector<engine::Ref<engine::Transform>>& CameraBounds::BoundsObject() const {
  return _manualSetUp ? _manualBoundsObject : _boundsObject;
}
