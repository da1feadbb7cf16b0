#pragma once
// A loading panel with a bar: shown and hidden through its transparency group, the bar filled by
// hand. Reached through Instance() (the last one created). The boot has its own bar; nothing in the
// level flow drives this panel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class CustomLoadingScreen : public engine::Component {
  ATELIER_OBJECT(CustomLoadingScreen, engine::Component)
 public:
  static CustomLoadingScreen* Instance() { return s_Instance.get(); }

  // Captures the full bar size when the designer left it at zero.
  void Awake() override;
  // Alpha 1 or 0; showing it empties the bar.
  void SetActive(bool active);
  // Bar width = clamp(p_percent, 0, 1) × the full width; the height stays.
  void UpdateGauge(float p_percent);

  // Designer fields.
  engine::Ref<engine::RectTransform> _gauge;
  engine::Vector2 _gaugeSize;
  engine::Ref<engine::CanvasGroup> _group;

 private:
  static inline engine::Ref<CustomLoadingScreen> s_Instance;
};
