/*
 * Shows or hides a loading panel through its group's alpha and sizes its bar as a share of a full
 * width, which Awake must have captured first unless the designer set it.
 */
#include "game/boot/CustomLoadingScreen.h"

#include <algorithm>  // Required for: std::clamp

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

ATELIER_REFLECT(CustomLoadingScreen) {
  b.Field("_gauge", &CustomLoadingScreen::_gauge)
      .Field("_gaugeSize", &CustomLoadingScreen::_gaugeSize)
      .Field("_group", &CustomLoadingScreen::_group);
}

void CustomLoadingScreen::Awake() {
  s_Instance = this;
  if (engine::RectTransform* gauge = _gauge.get(); gauge && _gaugeSize.x == 0 && _gaugeSize.y == 0)
    _gaugeSize = gauge->sizeDelta();
}

void CustomLoadingScreen::SetActive(bool active) {
  if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(active ? 1.0f : 0.0f);
  if (active) UpdateGauge(0);
}

void CustomLoadingScreen::UpdateGauge(float p_percent) {
  // With a full width of 400, 0.25 gives 100 and 1.5 is clamped to 400.
  if (engine::RectTransform* gauge = _gauge.get())
    gauge->SetSizeDelta({std::clamp(p_percent, 0.0f, 1.0f) * _gaugeSize.x, gauge->sizeDelta().y});
}
