/*
 * Switches a UI group between shown and hidden through its alpha and touch flags, leaving its
 * object's active state untouched.
 */
#include "game/framework/ExtensionMethods.h"

#include "engine/ui/CanvasGroup.h"

namespace ExtensionMethods {

void SetLayoutActive(engine::CanvasGroup* group, bool active) {
  if (!group) return;
  const float alpha = active ? 1.0f : 0.0f;
  if (group->alpha() == alpha) return;
  group->SetAlpha(alpha);
  group->SetInteractable(active);
  group->SetBlocksRaycasts(active);
}

}  // namespace ExtensionMethods
