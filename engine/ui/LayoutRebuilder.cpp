// Layout passes and the sizes layouts read.
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/UIModule.h"

namespace engine {

// ---------------------------------------------------------------- LayoutUtility

namespace LayoutUtility {

namespace {

enum class Which { Min, Preferred, Flexible };

float Get(const RectTransform* rect, int axis, Which which) {
  if (!rect || !rect->gameObject()) return 0;
  const GameObject* go = rect->gameObject();
  float best = 0;
  bool overridden = false;
  float override = 0;
  for (auto& comp : go->components()) {
    Component* c = comp.get();
    if (!c->enabled()) continue;
    if (auto* le = dynamic_cast<LayoutElement*>(c)) {
      float v = which == Which::Min ? (axis == 0 ? le->minWidth() : le->minHeight())
                : which == Which::Preferred ? (axis == 0 ? le->preferredWidth() : le->preferredHeight())
                                            : (axis == 0 ? le->flexibleWidth() : le->flexibleHeight());
      if (v >= 0) {
        overridden = true;
        override = v;
      }
    } else if (auto* g = dynamic_cast<LayoutGroup*>(c)) {
      float v = which == Which::Min ? g->minSize(axis) : which == Which::Preferred ? g->preferredSize(axis) : g->flexibleSize(axis);
      best = std::max(best, v);
    } else if (auto* gr = dynamic_cast<Graphic*>(c)) {
      if (which == Which::Preferred) best = std::max(best, gr->PreferredSize(axis));
    }
  }
  return overridden ? override : best;
}

}  // namespace

float GetMinSize(const RectTransform* rect, int axis) { return Get(rect, axis, Which::Min); }
float GetPreferredSize(const RectTransform* rect, int axis) {
  return std::max(Get(rect, axis, Which::Min), Get(rect, axis, Which::Preferred));
}
float GetFlexibleSize(const RectTransform* rect, int axis) { return Get(rect, axis, Which::Flexible); }

}  // namespace LayoutUtility

// ---------------------------------------------------------------- passes

namespace internal {

namespace {

void FitPass(RectTransform* rt) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  for (int i = 0, n = rt->childCount(); i < n; ++i)
    if (auto* c = dynamic_cast<RectTransform*>(rt->GetChild(i))) FitPass(c);
  for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
    if (f->enabled()) f->Fit();
}

void ArrangePass(RectTransform* rt, bool force) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
    if (!g->enabled()) continue;
    if (force || g->Signature() != g->lastSignature) {
      g->Arrange();
      g->lastSignature = g->Signature();
    }
  }
  for (int i = 0, n = rt->childCount(); i < n; ++i)
    if (auto* c = dynamic_cast<RectTransform*>(rt->GetChild(i))) ArrangePass(c, force);
}

void Unmark(RectTransform* rt) {
  for (LayoutGroup* g : rt->gameObject()->GetComponents<LayoutGroup>()) g->lastSignature = 0;
  for (int i = 0, n = rt->childCount(); i < n; ++i)
    if (auto* c = dynamic_cast<RectTransform*>(rt->GetChild(i))) Unmark(c);
}

}  // namespace

void LayoutPass(RectTransform* root, bool force) {
  if (!root || !root->gameObject()) return;
  FitPass(root);
  ArrangePass(root, force);
}

}  // namespace internal

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform* rect) { internal::LayoutPass(rect, true); }

void MarkLayoutForRebuild(RectTransform* rect) {
  if (rect && rect->gameObject()) internal::Unmark(rect);
}

}  // namespace LayoutRebuilder

}  // namespace engine
