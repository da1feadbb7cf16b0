#pragma once
// One item of the extra gift's offer: its picture (tinted and shrunk for a colour), and the
// animator bool "selected" raised when the gift is granted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}
class ItemObject;

class ExtraGiftCell : public engine::Component {
  ATELIER_OBJECT(ExtraGiftCell, engine::Component)
 public:
  static constexpr float kColorScale = 0.75f;

  // Shows the item's thumbnail; an item colour with alpha above 0 tints it and scales it to 0.75.
  void Setup(const ItemObject* item);
  // The cell's animator: "selected".
  void Activate();
  void Hide();

  // Designer fields.
  engine::Ref<engine::Image> _sprite;
};
