/*
 * Registers showMaskGraphic as a reflected field and ensures a RectTransform on Awake.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ATELIER_REFLECT(Mask) { b.Field("showMaskGraphic", &Mask::showMaskGraphic_); }

void Mask::Awake() { EnsureRectTransform(gameObject()); }

}  // namespace engine
