/*
 * Registers the two step lists and the size curve by name; the frame rate and level pipeline come
 * from the base asset's description.
 */
#include "game/leveling/DemoLevelingVariables.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::Leveling {

ATELIER_REFLECT(DemoLevelingVariables) {
  b.Field("WelcomeMessages", &DemoLevelingVariables::WelcomeMessages)
      .Field("PlayerColors", &DemoLevelingVariables::PlayerColors)
      .Field("PlayerSizeMultiplier", &DemoLevelingVariables::PlayerSizeMultiplier);
}

}  // namespace BaseTemplate::Leveling
