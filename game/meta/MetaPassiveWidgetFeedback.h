#pragma once
// A floating "+N$" label over a bought item: it rises one world unit in 0.5 s at the item's pivot,
// then fades out in about 0.33 s and goes back to the pool.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class TextLabel;
}

namespace Quillon::Meta {

class ItemMeta;

class MetaPassiveWidgetFeedback : public engine::Component {
  ATELIER_OBJECT(MetaPassiveWidgetFeedback, engine::Component)
 public:
  void Awake() override;
  void OnDisable() override;

  bool CanAnimate() const { return !isAnimating; }
  void PassiveFeedbackFromItemMeta(ItemMeta* itemMeta, int32_t amount);

  engine::Ref<engine::TextLabel> labelValue;
  bool isAnimating = false;

 private:
  engine::Routine Animate(engine::Vector3 from);
  void SetAlpha(float alpha);
  engine::Vector3 _worldPosition;
};

}  // namespace Quillon::Meta
