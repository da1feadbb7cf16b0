/*
 * Exposes the label's text settings to reflection and takes its preferred size from
 * UISystem::MeasureText.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ATELIER_REFLECT(TextLabel) {
  b.Field("text", &TextLabel::text_)
      .Field("fontSize", &TextLabel::fontSize_)
      .Field("alignment", &TextLabel::alignment_)
      .Field("fontStyle", &TextLabel::fontStyle_)
      .Field("lineSpacing", &TextLabel::lineSpacing_)
      .Field("wrap", &TextLabel::wrap_);
}

float TextLabel::PreferredSize(int axis) const {
  if (axis == 0) return UISystem::MeasureText(*this, -1).x;
  RectTransform* rt = rectTransform();
  // The height depends on wrapping, so it is measured at the rect's current width; -1 means no
  // limit.
  float width = wrap_ && rt ? rt->rect().width : -1;
  return UISystem::MeasureText(*this, width).y;
}

}  // namespace engine
