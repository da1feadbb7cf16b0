#pragma once
// Shared helpers on engine types that the screens use as if the types had them: showing and
// hiding a UI group (the item panel's rows and cells, the daily screens' panels).
namespace engine {
class CanvasGroup;
}

namespace ExtensionMethods {

// Shows (alpha 1) or hides (alpha 0) a UI group. Only when its alpha is not already that value:
// the alpha is set and the group takes touches (interactable, blocks ray casts) exactly when shown.
// A group already at the alpha is left as it is; a null group is skipped.
void SetLayoutActive(engine::CanvasGroup* group, bool active);

}  // namespace ExtensionMethods
