/*
 * Registers Rect's four members under their own names for reflection.
 */
#include "engine/math/Rect.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_RECORD(Rect) {
  b.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

}  // namespace engine
