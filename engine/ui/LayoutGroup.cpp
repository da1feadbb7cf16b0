/*
 * Works out how much room a row or column of children wants and places them in the group's rect.
 * rectChildren() picks the children, ChildSizes() reads the sizes of one, Calc() totals them with
 * padding and spacing, and SetChildrenAlongAxis() divides the real space according to those
 * totals. Signature() digests the inputs, so that the layout pass can tell when Arrange() has to
 * run again.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/CachedCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/internal/Hash.h"

namespace engine {

ATELIER_REFLECT(LayoutGroup) { b.Field("padding", &LayoutGroup::padding_).Field("childAlignment", &LayoutGroup::childAlignment_); }

ATELIER_REFLECT(HorizontalOrVerticalLayoutGroup) {
  b.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth_)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight_)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth_)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight_);
}

ATELIER_REFLECT(HorizontalLayoutGroup) {}
ATELIER_REFLECT(VerticalLayoutGroup) {}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::Awake() {
  EnsureRectTransform(gameObject());
  UISystem::Attach();
}

RectTransform* LayoutGroup::rectTransform() const { return gameObject() ? CachedCast<RectTransform>(transform()) : nullptr; }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  Transform* t = transform();
  if (!t) return out;
  for (int i = 0, n = t->childCount(); i < n; ++i) {
    auto* rt = CachedCast<RectTransform>(t->GetChild(i));
    if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
    bool ignore = false;
    // One enabled LayoutElement that ignores layout is enough to leave the child out, whatever
    // other elements on it say.
    for (auto& comp : rt->gameObject()->components())
      if (auto* le = CachedCast<LayoutElement>(comp.get()); le && le->enabled() && le->ignoreLayout()) ignore = true;
    if (!ignore) out.push_back(rt);
  }
  return out;
}

float LayoutGroup::minSize(int) const { return 0; }
float LayoutGroup::preferredSize(int) const { return 0; }
float LayoutGroup::flexibleSize(int) const { return 0; }

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
  float required = requiredSpace + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  RectTransform* rt = rectTransform();
  float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
  // With width 200, padding 10 on both sides, content 100 and an alignment factor of 0.5, the
  // surplus is 80 and the offset 10 + 40 = 50. Content too large gives a negative surplus, which
  // shifts it back over the padding in the same proportion.
  float surplus = available - required;
  float align = axis == 0 ? AnchorAlongX(childAlignment_) : AnchorFromTop(childAlignment_);
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * align;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, axis == 0 ? child->rect().width : child->rect().height);
}

std::uint64_t LayoutGroup::Signature() const {
  internal::Hash h;
  RectTransform* rt = rectTransform();
  if (rt) h.Add(rt->rect().size());
  h.Add(padding_.left).Add(padding_.right).Add(padding_.top).Add(padding_.bottom).Add(static_cast<int>(childAlignment_));
  for (RectTransform* c : rectChildren()) {
    // The child's pointer goes in too, so replacing a child by one of equal size still counts as a
    // change. Positions are left out, so moving a child does not set off a new arrangement.
    h.Add(c).Add(c->rect().size()).Add(c->pivot());
    for (int axis = 0; axis < 2; ++axis) {
      const LayoutSizes s = LayoutUtility::GetSizes(c, axis);
      h.Add(s.min).Add(s.preferred).Add(s.flexible);
    }
  }
  return h.value();
}

// ---------------------------------------------------------------- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float* min, float* preferred, float* flexible) const {
  bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  // A child the group does not control is rigid: its current size serves as both minimum and
  // preferred size.
  if (!control) {
    *min = axis == 0 ? child->rect().width : child->rect().height;
    *preferred = *min;
    *flexible = 0;
  } else {
    const LayoutSizes s = LayoutUtility::GetSizes(child, axis);
    *min = s.min;
    *preferred = s.preferred;
    *flexible = s.flexible;
  }
  // Force expand gives each child a weight of at least 1, so children without a flexible size
  // share the spare space as well. A larger weight is kept.
  if (expand) *flexible = std::max(*flexible, 1.0f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Calc(int axis) const {
  float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  // Starting from the padding makes a group without children report just its padding.
  LayoutSizes t{pad, pad, 0};
  // True for a column's width (axis 0) and a row's height (axis 1).
  bool across = vertical_ != (axis == 1);  // the axis the children do not follow one another on
  auto children = rectChildren();
  for (RectTransform* c : children) {
    float mn, pr, fl;
    ChildSizes(c, axis, &mn, &pr, &fl);
    if (across) {
      // Across the row or column children do not add up; the largest one decides.
      t.min = std::max(mn + pad, t.min);
      t.preferred = std::max(pr + pad, t.preferred);
      t.flexible = std::max(fl, t.flexible);
    } else {
      t.min += mn + spacing_;
      t.preferred += pr + spacing_;
      t.flexible += fl;
    }
  }
  // The loop adds a spacing after each child, one too many. Three children of 50 with spacing 10
  // and no padding come to 180, then 170.
  if (!across && !children.empty()) {
    t.min -= spacing_;
    t.preferred -= spacing_;
  }
  // Keeps the range from minimum to preferred from being negative, which the interpolation in
  // SetChildrenAlongAxis() relies on.
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

float HorizontalOrVerticalLayoutGroup::minSize(int axis) const { return Calc(axis).min; }
float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) const { return Calc(axis).preferred; }
float HorizontalOrVerticalLayoutGroup::flexibleSize(int axis) const { return Calc(axis).flexible; }
LayoutSizes HorizontalOrVerticalLayoutGroup::sizes(int axis) const { return Calc(axis); }

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = axis == 0 ? rt->rect().width : rt->rect().height;
  bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  float align = axis == 0 ? AnchorAlongX(childAlignment_) : AnchorFromTop(childAlignment_);
  bool across = vertical_ != (axis == 1);
  float inner = size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  auto children = rectChildren();
  if (across) {
    for (RectTransform* c : children) {
      float mn, pr, fl;
      ChildSizes(c, axis, &mn, &pr, &fl);
      // A rigid child stops at its preferred size, a flexible one takes the whole inner space.
      // With size 200, inner 180, minimum 50 and preferred 100, that is 100 or 180.
      float required = Mathf::Clamp(inner, mn, fl > 0 ? size : pr);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(c, axis, start, required);
      } else {
        float own = axis == 0 ? c->rect().width : c->rect().height;
        // An uncontrolled child keeps its own size and is aligned within the space worked out for
        // it.
        SetChildAlongAxis(c, axis, start + (required - own) * align);
      }
    }
    return;
  }
  const LayoutSizes totals = Calc(axis);
  float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
  float flexMultiplier = 0;
  float surplus = size - totals.preferred;
  if (surplus > 0) {
    // Spare space either moves the whole block by the alignment or, when any child is flexible, is
    // shared by weight: 100 spare over a total weight of 2 adds 50 per unit. StartOffset() adds
    // the padding itself, so it is taken off the total here.
    if (totals.flexible == 0) pos = StartOffset(axis, totals.preferred - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical()));
    else flexMultiplier = surplus / totals.flexible;
  }
  float lerp = 0;
  // Below the preferred total all children shrink by the same fraction: size 150 between 100 and
  // 200 gives 0.5, so each lies halfway between its own minimum and preferred size. The test
  // avoids a division by zero when both totals are equal.
  if (totals.min != totals.preferred) lerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
  for (RectTransform* c : children) {
    float mn, pr, fl;
    ChildSizes(c, axis, &mn, &pr, &fl);
    float childSize = Mathf::LerpUnclamped(mn, pr, lerp) + fl * flexMultiplier;
    if (control) {
      SetChildAlongAxis(c, axis, pos, childSize);
    } else {
      float own = axis == 0 ? c->rect().width : c->rect().height;
      // The slot may be wider than the child, for example through force expand, so the child is
      // aligned inside it while `pos` advances by the full slot.
      SetChildAlongAxis(c, axis, pos + (childSize - own) * align);
    }
    pos += childSize + spacing_;
  }
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  // Widths come first, so that a child whose height depends on its width is measured at the new
  // width.
  SetChildrenAlongAxis(0);
  SetChildrenAlongAxis(1);
}

std::uint64_t HorizontalOrVerticalLayoutGroup::Signature() const {
  // Seeds the hash with the base digest, so padding, alignment and child data count along with the
  // fields added here.
  internal::Hash h(LayoutGroup::Signature());
  h.Add(spacing_).Add(childControlWidth_).Add(childControlHeight_).Add(childForceExpandWidth_).Add(childForceExpandHeight_).Add(vertical_);
  return h.value();
}

}  // namespace engine
