#pragma once
// LayoutRebuilder and LayoutUtility: layout on demand, and the sizes layouts read from an object.
namespace engine {

class RectTransform;

namespace LayoutRebuilder {
// Fits and arranges the subtree of `rect` now (every group, changed or not).
void ForceRebuildLayoutImmediate(RectTransform* rect);
// Makes the groups of `rect`'s subtree re-arrange at the next UI update.
void MarkLayoutForRebuild(RectTransform* rect);
}  // namespace LayoutRebuilder

// Sizes along an axis (0 horizontal, 1 vertical): a LayoutElement's values where set (not
// negative), otherwise the largest of the layout group's and the graphic's.
namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
}  // namespace LayoutUtility

}  // namespace engine
