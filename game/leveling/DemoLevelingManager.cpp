/*
 * Supplies the type's reflection entry, empty as it adds no fields.
 */
#include "game/leveling/DemoLevelingManager.h"

namespace BaseTemplate::Leveling {

ATELIER_REFLECT(DemoLevelingManager) {}

}  // namespace BaseTemplate::Leveling
