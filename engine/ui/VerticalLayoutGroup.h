#pragma once
// VerticalLayoutGroup: children stacked top to bottom.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ATELIER_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
