#pragma once
// ToggleGroup: keeps at most one of its toggles on (radio buttons); with allowSwitchOff false one
// always stays on once the group is set up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  ATELIER_OBJECT(ToggleGroup, Component)
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  void SetAllTogglesOff(bool notify = true);
  // Turns the others off; called by a toggle that turned on.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  // With switching off not allowed and none on: turns the first on.
  void EnsureValidState();

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  void Start() override { EnsureValidState(); }

 private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
