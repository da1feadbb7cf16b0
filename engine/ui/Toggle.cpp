/*
 * Flips a toggle's state and lets its group enforce which toggles may be on. Clicks and setters go
 * through Toggle::Set, which consults the group the toggle is registered with; the group in turn
 * switches the others off by writing their state directly. OnEnable registers a toggle and
 * OnDisable removes it, so disabled toggles do not count in the group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ATELIER_REFLECT(Toggle) {
  b.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic_).Field("group", &Toggle::group_);
}

ATELIER_REFLECT(ToggleGroup) { b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }

// ---------------------------------------------------------------- Toggle

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    registeredWith_.Reset(g);
    // Joining while on turns the others off, here without their change events.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  // Leaves the group it actually joined, whichever one group_ names by now.
  if (ToggleGroup* g = registeredWith_.get()) g->UnregisterToggle(this);
  registeredWith_.Reset();
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = registeredWith_.get()) old->UnregisterToggle(this);
  registeredWith_.Reset();
  group_.Reset(g);
  // An inactive toggle only stores the group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    registeredWith_.Reset(g);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_.Reset(g);
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = registeredWith_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last toggle on in a group that does not allow switching off stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      // When the last toggle on is switched off, isOn_ is already false here, so AnyTogglesOn
      // finds none; the state is put back and onValueChanged does not fire.
      bool refused = !on;
      isOn_ = true;
      // The others go off, with their events, before this toggle's own event fires.
      g->NotifyToggleOn(this, notify);
      if (refused) {
        ShowGraphic();
        return;  // refused to switch off: nothing changed
      }
    }
  }
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) {
    Color t = g->tint();
    // Only the alpha changes, so the graphic keeps the rest of its tint.
    t.a = isOn_ ? 1.0f : 0.0f;
    g->SetTint(t);
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also drops references whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool old = allowSwitchOff_;
  // Without this, Set would refuse to switch off the last toggle in an active group.
  allowSwitchOff_ = true;
  for (Toggle* t : toggles()) t->Set(false, notify);
  allowSwitchOff_ = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  for (Toggle* t : toggles())
    if (t != toggle && t->isOn()) {
      // Written directly rather than through Set, which would consult the group again.
      t->isOn_ = false;
      t->ShowGraphic();
      if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
  auto list = toggles();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !list.empty()) list.front()->SetIsOn(true);
  auto on = ActiveToggles();
  // Keeps the first toggle that is on, in registration order.
  if (on.size() > 1) NotifyToggleOn(on.front());
}

}  // namespace engine
