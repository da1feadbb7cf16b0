/*
 * Registers the channel asset's description text with the engine's reflection system.
 */
#include "game/framework/VoidEventChannelSO.h"

#include "engine/core/Reflection.h"

namespace Quillon::Core {

ATELIER_REFLECT(VoidEventChannelSO) { b.Field("m_Description", &VoidEventChannelSO::m_Description); }

}  // namespace Quillon::Core
