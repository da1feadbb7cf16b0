#pragma once
// HorizontalLayoutGroup: children side by side, left to right.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ATELIER_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine
