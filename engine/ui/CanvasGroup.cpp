/*
 * Reduces the enabled canvas groups that affect an object to one state. Evaluate climbs from the
 * object through its parents, while Combine does a single step of a downward walk from a state
 * already known for the parent; the two must keep the same rules.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/CachedCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

ATELIER_REFLECT(CanvasGroup) {
  b.Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetAlpha(float v) { alpha_ = std::clamp(v, 0.0f, 1.0f); }

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* go) {
  State s;
  for (const GameObject* g = go; g; g = g->ParentObject()) {
    bool stop = false;
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      // Clamped again because reflection registers the field itself, which bypasses SetAlpha. Two
      // groups at 0.5 give 0.25.
      s.alpha *= std::clamp(cg->alpha_, 0.0f, 1.0f);
      s.interactable = s.interactable && cg->interactable_;
      s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts_;
      stop = stop || cg->ignoreParentGroups_;
    }
    // Tested only after the whole object is read, so its other groups still count whatever their
    // order.
    if (stop) break;
  }
  return s;
}

CanvasGroup::State CanvasGroup::Combine(const GameObject* go, State parent) {
  State own;
  bool ignore = false;
  bool any = false;
  for (auto& comp : go->components()) {
    auto* cg = CachedCast<CanvasGroup>(comp.get());
    if (!cg || !cg->enabled()) continue;
    any = true;
    own.alpha *= std::clamp(cg->alpha_, 0.0f, 1.0f);
    own.interactable = own.interactable && cg->interactable_;
    own.blocksRaycasts = own.blocksRaycasts && cg->blocksRaycasts_;
    ignore = ignore || cg->ignoreParentGroups_;
  }
  // Without an enabled group of its own the object passes the parent's state on unchanged.
  if (!any) return parent;
  if (ignore) return own;
  return {own.alpha * parent.alpha, own.interactable && parent.interactable, own.blocksRaycasts && parent.blocksRaycasts};
}

}  // namespace engine
