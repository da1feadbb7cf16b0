/*
 * Shows the coins an item has earned as a label that climbs and fades. PassiveFeedbackFromItemMeta
 * marks the widget busy, writes the amount and starts Animate, which runs over many frames and
 * finally deactivates the object. isAnimating is the shared state: CanAnimate reads it, and it is
 * cleared both at the end of Animate and on disable.
 */
#include "game/meta/MetaPassiveWidgetFeedback.h"

#include <algorithm>  // Required for: std::min

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "game/meta/ItemMeta.h"

namespace Quillon::Meta {

ATELIER_REFLECT(MetaPassiveWidgetFeedback) { b.Field("labelValue", &MetaPassiveWidgetFeedback::labelValue); }

void MetaPassiveWidgetFeedback::Awake() {
  SetAlpha(0);
  isAnimating = false;
}

void MetaPassiveWidgetFeedback::OnDisable() {
  // A stopped Animate never reaches its own clean-up, so the alpha and the busy flag are reset
  // here as well.
  StopAllRoutines();
  SetAlpha(0);
  isAnimating = false;
}

void MetaPassiveWidgetFeedback::SetAlpha(float alpha) {
  if (engine::TextLabel* label = labelValue.get()) {
    engine::Color c = label->color();
    c.a = alpha;
    label->SetColor(c);
  }
}

void MetaPassiveWidgetFeedback::PassiveFeedbackFromItemMeta(ItemMeta* itemMeta, int32_t amount) {
  if (!itemMeta) return;
  isAnimating = true;
  if (engine::TextLabel* label = labelValue.get()) label->SetText("+" + std::to_string(amount) + "$");
  gameObject()->SetActive(true);
  StartRoutine(Animate(itemMeta->Pivot()));
}

engine::Routine MetaPassiveWidgetFeedback::Animate(engine::Vector3 from) {
  SetAlpha(1);
  const engine::Vector3 to = from + engine::Vector3{0, 1, 0};
  // The label is UI: the world point is placed on screen through the room's camera each frame.
  auto place = [this](engine::Vector3 world) {
    if (engine::Camera* camera = engine::Camera::main()) {
      const engine::Vector3 screen = camera->WorldToScreenPoint(world);
      transform()->SetPosition({screen.x, screen.y, 0});
    }
  };
  for (float t = 0; t < 1; t = std::min(1.0f, t + 2 * engine::Time::deltaTime())) {
    place(from + (to - from) * t);
    co_await engine::NextFrame();
  }
  // The loop ends when t reaches 1 without placing that step: frames of 0.125 s place the label at
  // 0, 0.25, 0.5 and 0.75.
  place(to);
  for (float t = 0; t < 1; t = std::min(1.0f, t + 3 * engine::Time::deltaTime())) {
    SetAlpha(1 - t);
    co_await engine::NextFrame();
  }
  SetAlpha(0);
  isAnimating = false;
  gameObject()->SetActive(false);
}

}  // namespace Quillon::Meta
