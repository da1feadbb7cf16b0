#pragma once
// Small helpers the screens share.
namespace engine {
class CanvasGroup;
}

namespace ExtensionMethods {
// Shows (alpha 1) or hides (alpha 0) a UI group: when its alpha differs from that value it takes
// it and becomes interactable and touch-blocking exactly when shown; a group already at that
// alpha is left as it is. Nothing for null.
void SetLayoutActive(engine::CanvasGroup* group, bool active);
}  // namespace ExtensionMethods
