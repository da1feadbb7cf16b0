/*
 * Resizes a rect to the minimum or preferred size that LayoutUtility reports, separately for each
 * axis, leaving unconstrained axes alone. Fit holds no state between calls and measures afresh
 * each time.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Reflection.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ATELIER_REFLECT_ENUM(FitMode) {
  e.Value("Unconstrained", FitMode::Unconstrained).Value("MinSize", FitMode::MinSize).Value("PreferredSize", FitMode::PreferredSize);
}

ATELIER_REFLECT(ContentSizeFitter) {
  b.Field("horizontalFit", &ContentSizeFitter::horizontalFit_).Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

void ContentSizeFitter::Awake() {
  EnsureRectTransform(gameObject());
  UISystem::Attach();
}

void ContentSizeFitter::Fit() {
  auto* rt = gameObject() ? dynamic_cast<RectTransform*>(transform()) : nullptr;
  if (!rt) return;
  // Width first: a wrapping text's or a grid's height depends on it.
  for (int axis = 0; axis < 2; ++axis) {
    // The mode is looked up inside the loop, and the height is measured only after the new width
    // has been written.
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (mode == FitMode::Unconstrained) continue;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    float current = axis == 0 ? rt->rect().width : rt->rect().height;
    // Skipping an equal size keeps a settled layout from writing to its rect again.
    if (size != current) rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
  }
}

}  // namespace engine
