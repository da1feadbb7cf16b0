/*
 * Binds the layout overrides to their reflected names; minimum, preferred and flexible sizes are
 * held per axis, and LayoutUtility::GetSizes() takes a negative one as unset.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT(LayoutElement) {
  b.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
      .Field("minWidth", &LayoutElement::minWidth_)
      .Field("minHeight", &LayoutElement::minHeight_)
      .Field("preferredWidth", &LayoutElement::preferredWidth_)
      .Field("preferredHeight", &LayoutElement::preferredHeight_)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight_);
}

}  // namespace engine
