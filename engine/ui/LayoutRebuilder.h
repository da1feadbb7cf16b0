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

// The three sizes a layout reads along one axis.
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

// Sizes along an axis (0 horizontal, 1 vertical): a LayoutElement's values where set (not
// negative), otherwise the largest of the layout group's and the graphic's.
namespace LayoutUtility {
// All three in one look at the object's components: {GetMinSize, GetPreferredSize, GetFlexibleSize}.
LayoutSizes GetSizes(const RectTransform* rect, int axis);
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
}  // namespace LayoutUtility

}  // namespace engine
