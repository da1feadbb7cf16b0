/*
 * Registers the three channel types for reflection, with no fields of their own.
 */
#include "game/meta/MetaEventChannels.h"

#include "engine/core/Reflection.h"

namespace Quillon::Meta {

ATELIER_REFLECT(OpenMetaEventChannelSO) {}
ATELIER_REFLECT(OpenGameEventChannelSO) {}
ATELIER_REFLECT(OpenGalleryEventChannelSO) {}

}  // namespace Quillon::Meta
