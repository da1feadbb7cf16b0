/*
 * Registers the name of each TextAnchor value and RectOffset side with the reflection system, so a
 * new enumerator or side needs its own entry here to be known by name.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_ENUM(TextAnchor) {
  e.Value("UpperLeft", TextAnchor::UpperLeft)
      .Value("UpperCenter", TextAnchor::UpperCenter)
      .Value("UpperRight", TextAnchor::UpperRight)
      .Value("MiddleLeft", TextAnchor::MiddleLeft)
      .Value("MiddleCenter", TextAnchor::MiddleCenter)
      .Value("MiddleRight", TextAnchor::MiddleRight)
      .Value("LowerLeft", TextAnchor::LowerLeft)
      .Value("LowerCenter", TextAnchor::LowerCenter)
      .Value("LowerRight", TextAnchor::LowerRight);
}

ATELIER_REFLECT_RECORD(RectOffset) {
  b.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
}

}  // namespace engine
