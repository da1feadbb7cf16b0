#pragma once
// The meta's three channels (data assets under `data/meta/`): the loader raises them, the
// controller listens.
#include "game/framework/VoidEventChannelSO.h"

namespace Quillon::Meta {

class OpenMetaEventChannelSO : public Core::VoidEventChannelSO {
  ATELIER_OBJECT(OpenMetaEventChannelSO, Core::VoidEventChannelSO)
};
class OpenGameEventChannelSO : public Core::VoidEventChannelSO {
  ATELIER_OBJECT(OpenGameEventChannelSO, Core::VoidEventChannelSO)
};
class OpenGalleryEventChannelSO : public Core::VoidEventChannelSO {
  ATELIER_OBJECT(OpenGalleryEventChannelSO, Core::VoidEventChannelSO)
};

}  // namespace Quillon::Meta
