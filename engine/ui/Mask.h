#pragma once
// Mask: clips the graphics below it to its rect, like RectMask2D, with the object's own graphic as
// the mask's face: drawn only when showMaskGraphic is on (it still takes pointer hits).
#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
  ATELIER_OBJECT(Mask, Component)
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
  void Awake() override;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
