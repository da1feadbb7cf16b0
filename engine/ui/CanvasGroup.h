#pragma once
// CanvasGroup: fades and switches a UI subtree as one (the views' and panels' show/hide). Groups
// nest: alphas multiply, interactable and blocksRaycasts hold only when every group up the
// hierarchy allows them, up to and including a group that ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  ATELIER_OBJECT(CanvasGroup, Component)
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float v);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // What the groups from `go` upwards allow (enabled groups only).
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Evaluate(const GameObject* go);
  // The state below this object's own groups, given the state of its parent: used by walks.
  static State Combine(const GameObject* go, State parent);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
