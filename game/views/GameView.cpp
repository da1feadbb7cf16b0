/*
 * Registers the in-level view with the shared view fields only.
 */
#include "game/views/GameView.h"

#include "game/views/ViewReflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(GameView) { ReflectViewFields(b); }

}  // namespace BaseTemplate::UI
