#pragma once
// ItemsScreenshotsTaker: an authoring tool that takes one thumbnail per item: every direct child of
// itemsParent is put on this object's layer (what the TriggerCapture beside it draws) and shown
// alone in turn while TriggerCapture takes it under the child's name; at the end all are shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class ItemsScreenshotsTaker : public engine::Component {
  ATELIER_OBJECT(ItemsScreenshotsTaker, engine::Component)
 public:
  // The files written, in the children's order (a child whose picture failed has none).
  std::vector<std::string> TakeScreenshots();

  engine::Ref<engine::Transform> itemsParent;
};
