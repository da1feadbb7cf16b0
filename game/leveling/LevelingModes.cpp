// Names of the leveling enumerations, as designers write them in data assets.
#include "engine/core/Reflection.h"
#include "game/leveling/AccessMode.h"
#include "game/leveling/OrderingMode.h"

namespace BaseTemplate::Leveling {

ATELIER_REFLECT_ENUM(AccessMode) { e.Value("RANDOM", AccessMode::RANDOM).Value("ORDERED", AccessMode::ORDERED); }

ATELIER_REFLECT_ENUM(OrderingMode) {
  e.Value("LOOP", OrderingMode::LOOP).Value("KEEP_LAST_VALUE", OrderingMode::KEEP_LAST_VALUE);
}

}  // namespace BaseTemplate::Leveling
