/*
 * Registers the label type and starts it at font size 36.
 */
#include "engine/ui/LabelText.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT(LabelText) {}

LabelText::LabelText() { fontSize_ = 36; }

}  // namespace engine
