/*
 * Registers RectMask2D without fields and ensures a RectTransform on Awake.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ATELIER_REFLECT(RectMask2D) {}

void RectMask2D::Awake() { EnsureRectTransform(gameObject()); }

}  // namespace engine
