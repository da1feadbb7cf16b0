/*
 * Registers the title mode names, TEXT and IMAGE, with their enum values for reflection.
 */
#include "game/views/TitleDisplayMode.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT_ENUM(TitleDisplayMode) {
  e.Value("TEXT", TitleDisplayMode::TEXT).Value("IMAGE", TitleDisplayMode::IMAGE);
}

}  // namespace BaseTemplate::UI
