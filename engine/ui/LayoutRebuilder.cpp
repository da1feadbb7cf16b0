// Layout passes and the sizes layouts read.
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/CachedCast.h"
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

// One size: the last LayoutElement value set wins, else the largest of the others.
struct SizeVote {
  // Starts at 0, so a size nobody offers is 0 and negative offers have no effect.
  float best = 0;
  bool overridden = false;
  float override = 0;
  void Set(float v) {
    // A negative value means unset and leaves an earlier override in place, while 0 is a real
    // override that beats larger offers.
    if (v >= 0) overridden = true, override = v;
  }
  void Offer(float v) { best = std::max(best, v); }
  float value() const { return overridden ? override : best; }
};

}  // namespace

LayoutSizes GetSizes(const RectTransform* rect, int axis) {
  if (!rect || !rect->gameObject()) return {};
  SizeVote min, preferred, flexible;
  for (auto& comp : rect->gameObject()->components()) {
    Component* c = comp.get();
    if (!c->enabled()) continue;
    if (auto* le = CachedCast<LayoutElement>(c)) {
      min.Set(axis == 0 ? le->minWidth() : le->minHeight());
      preferred.Set(axis == 0 ? le->preferredWidth() : le->preferredHeight());
      flexible.Set(axis == 0 ? le->flexibleWidth() : le->flexibleHeight());
    } else if (auto* g = CachedCast<LayoutGroup>(c)) {
      // A group that controls its children's sizes calls back into GetSizes() for them, so nested
      // groups are measured recursively from the innermost outwards.
      const LayoutSizes s = g->sizes(axis);
      min.Offer(s.min);
      preferred.Offer(s.preferred);
      flexible.Offer(s.flexible);
    } else if (auto* gr = CachedCast<Graphic>(c)) {
      preferred.Offer(gr->PreferredSize(axis));
    }
  }
  // The preferred size is never reported below the minimum: minimum 80 with preferred 50 gives 80.
  return {min.value(), std::max(min.value(), preferred.value()), flexible.value()};
}

float GetMinSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).min; }
float GetPreferredSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).preferred; }
float GetFlexibleSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).flexible; }

}  // namespace LayoutUtility

// ---------------------------------------------------------------- passes

namespace internal {

namespace {

void FitPass(RectTransform* rt) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  // Children are fitted before their parent, so a fitter further up measures sizes that are
  // already settled. An inactive object ends the descent for its whole subtree.
  for (int i = 0, n = rt->childCount(); i < n; ++i)
    if (auto* c = CachedCast<RectTransform>(rt->GetChild(i))) FitPass(c);
  for (auto& comp : go->components())
    if (auto* f = CachedCast<ContentSizeFitter>(comp.get()); f && f->enabled()) f->Fit();
}

void ArrangePass(RectTransform* rt, bool force) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  for (auto& comp : go->components()) {
    auto* g = CachedCast<LayoutGroup>(comp.get());
    if (!g || !g->enabled()) continue;
    // The digest is taken again after Arrange(), because arranging can change child sizes that are
    // part of it. Storing the earlier value would make the next pass arrange once more for
    // nothing.
    if (force || g->Signature() != g->lastSignature) {
      g->Arrange();
      g->lastSignature = g->Signature();
    }
  }
  // Goes down only after this object's groups have run, so a nested group places its children in
  // the rect its parent has just given it.
  for (int i = 0, n = rt->childCount(); i < n; ++i)
    if (auto* c = CachedCast<RectTransform>(rt->GetChild(i))) ArrangePass(c, force);
}

// Clears the stored digests of the whole subtree, inactive objects included. Nothing moves here;
// the groups are arranged when a later pass finds the digests differ.
void Unmark(RectTransform* rt) {
  for (LayoutGroup* g : rt->gameObject()->GetComponents<LayoutGroup>()) g->lastSignature = 0;
  for (int i = 0, n = rt->childCount(); i < n; ++i)
    if (auto* c = CachedCast<RectTransform>(rt->GetChild(i))) Unmark(c);
}

}  // namespace

void LayoutPass(RectTransform* root, bool force) {
  if (!root || !root->gameObject()) return;
  // Fitting comes first, so the arrangement works with the fitted sizes.
  FitPass(root);
  ArrangePass(root, force);
}

}  // namespace internal

namespace LayoutRebuilder {

// Forcing skips the digest comparison, so children moved by code are put back in place too.
void ForceRebuildLayoutImmediate(RectTransform* rect) { internal::LayoutPass(rect, true); }

void MarkLayoutForRebuild(RectTransform* rect) {
  if (rect && rect->gameObject()) internal::Unmark(rect);
}

}  // namespace LayoutRebuilder

}  // namespace engine
