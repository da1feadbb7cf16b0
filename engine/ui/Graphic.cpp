/*
 * Gives drawable UI components their shared colour, canvas lookup and rectangular hit test, and on
 * waking ensures a rect transform and attaches the UI system.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/CachedCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ATELIER_REFLECT(Graphic) { b.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_); }

void Graphic::Awake() {
  EnsureRectTransform(gameObject());
  UISystem::Attach();
}

RectTransform* Graphic::rectTransform() const { return gameObject() ? CachedCast<RectTransform>(transform()) : nullptr; }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::finalColor() const {
  Color c = color_ * tint_;
  // Groups are evaluated on each call and touch alpha alone: colour alpha 0.8, tint alpha 1 and a
  // group at 0.5 give 0.4.
  c.a *= CanvasGroup::Evaluate(gameObject()).alpha;
  return c;
}

bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

float Graphic::PreferredSize(int) const { return 0; }

}  // namespace engine
