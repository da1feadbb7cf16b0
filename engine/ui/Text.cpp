/*
 * Registers Text with reflection and starts its labels in opaque dark grey.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT(Text) {}

Text::Text() { color_ = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1); }

}  // namespace engine
