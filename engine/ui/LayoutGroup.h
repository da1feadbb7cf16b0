#pragma once
// LayoutGroup: places the active children of its rect (those not ignoring layout) and reports the
// size it would like from theirs. Layout runs in the UI update and in
// LayoutRebuilder::ForceRebuildLayoutImmediate; a group re-arranges only when something it reads
// changed (its rect size or settings, the children, their sizes and layout values), so a child
// moved by code stays where it was put until then. Placed children are anchored to the group's
// top-left corner.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UITypes.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
  ATELIER_OBJECT(LayoutGroup, Component)
 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

  RectTransform* rectTransform() const;
  // Children taking part in the layout, in sibling order.
  std::vector<RectTransform*> rectChildren() const;

  // Sizes the group would like along an axis (0 horizontal, 1 vertical), padding included.
  virtual float minSize(int axis) const;
  virtual float preferredSize(int axis) const;
  virtual float flexibleSize(int axis) const;
  // The three at once (a group that works them out together gives them in one go).
  virtual LayoutSizes sizes(int axis) const { return {minSize(axis), preferredSize(axis), flexibleSize(axis)}; }
  // Places the children in the current rect.
  virtual void Arrange() {}

  // Digest of everything the arrangement depends on.
  virtual std::uint64_t Signature() const;
  std::uint64_t lastSignature = 0;

  void Awake() override;
  void OnEnable() override { lastSignature = 0; }

 protected:
  LayoutGroup() = default;  // a base: scenes add a horizontal, vertical or grid group

  // Offset from the top (vertical) or left edge that aligns content of `requiredSpace` (padding
  // excluded) in the rect.
  float StartOffset(int axis, float requiredSpace) const;
  // Child placed along an axis from the left or top edge.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

// Common part of the horizontal and vertical groups: children in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ATELIER_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float v) { spacing_ = v; }
  // Whether the group sets the children's sizes (from their layout values) along each axis.
  bool childControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool v) { childControlWidth_ = v; }
  bool childControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool v) { childControlHeight_ = v; }
  // Whether children share the spare space along each axis.
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }

  float minSize(int axis) const override;
  float preferredSize(int axis) const override;
  float flexibleSize(int axis) const override;
  LayoutSizes sizes(int axis) const override;
  void Arrange() override;
  std::uint64_t Signature() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical = false) : vertical_(vertical) {}

 private:
  LayoutSizes Calc(int axis) const;
  void ChildSizes(RectTransform* child, int axis, float* min, float* preferred, float* flexible) const;
  void SetChildrenAlongAxis(int axis);

  bool vertical_;
  float spacing_ = 0;
  bool childControlWidth_ = false, childControlHeight_ = false;
  bool childForceExpandWidth_ = false, childForceExpandHeight_ = false;
};

}  // namespace engine
