/*
 * Reflects the fields shared by all views and adds none of its own.
 */
#include "game/flow/GameView.h"

#include "game/flow/ViewReflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(GameView) { ReflectViewFields(b); }

}  // namespace BaseTemplate::UI
