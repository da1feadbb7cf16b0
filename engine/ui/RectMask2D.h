#pragma once
// RectMask2D: clips the graphics below it to its rect, for drawing and for pointer hits (the viewport
// of a scroll view).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
  ATELIER_OBJECT(RectMask2D, Component)
 public:
  void Awake() override;
};

}  // namespace engine
