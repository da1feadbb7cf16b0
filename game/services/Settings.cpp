/*
 * Keeps two stored switches and their on/off toggle objects in step. Opening the panel and tapping
 * a switch both go through SetHaptics or SetSound, which store the value, save it and then redraw
 * the pair. The stored value is the only state; the toggle objects are never read back. Listeners
 * of OnSettingsActivity hear of a change after the panel objects have been switched.
 */
#include "game/services/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/data/SettingsStore.h"
#include "game/persistent/SettingsKeys.h"

ATELIER_REFLECT(Settings) {
  b.Field("_closeButton", &Settings::_closeButton)
      .Field("_panel", &Settings::_panel)
      .Field("_hapticToggleOn", &Settings::_hapticToggleOn)
      .Field("_hapticToggleOff", &Settings::_hapticToggleOff)
      .Field("_soundToggleOn", &Settings::_soundToggleOn)
      .Field("_soundToggleOff", &Settings::_soundToggleOff)
      .Method("ShowSettings", &Settings::ShowSettings)
      .Method("HideSettings", &Settings::HideSettings)
      .Method("ToggleHaptics", &Settings::ToggleHaptics)
      .Method("ToggleSound", &Settings::ToggleSound)
      .Method("ShowPrivacy", &Settings::ShowPrivacy);
}

engine::Event<bool> Settings::OnSettingsActivity;

namespace {

void ShowPair(const engine::Ref<engine::GameObject>& onToggle, const engine::Ref<engine::GameObject>& offToggle, bool on) {
  if (engine::GameObject* g = onToggle.get()) g->SetActive(on);
  if (engine::GameObject* g = offToggle.get()) g->SetActive(!on);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* g = object.get()) g->SetActive(shown);
}

}  // namespace

Settings* Settings::Find() { return engine::FindObjectOfType<Settings>(true); }

bool Settings::panelShown() const {
  engine::GameObject* panel = _panel.get();
  return panel && panel->activeSelf();
}

void Settings::ShowSettings() {
  Show(_closeButton, true);
  Show(_panel, true);
  // Redraws the pair from the stored value, which also writes it back as 0 or 1: a stored 5
  // becomes 1, a negative value 0.
  SetHaptics(SettingsKeys::kHaptics.Get() > 0);
  SetSound(SettingsKeys::kSoundOn.Get() > 0);
  OnSettingsActivity.Invoke(true);
}

void Settings::HideSettings() {
  Show(_closeButton, false);
  Show(_panel, false);
  OnSettingsActivity.Invoke(false);
}

// Flips what is stored, not what is shown, so it works even while the panel is closed or a toggle
// reference is empty.
void Settings::ToggleHaptics() { SetHaptics(SettingsKeys::kHaptics.Get() <= 0); }
void Settings::ToggleSound() { SetSound(SettingsKeys::kSoundOn.Get() <= 0); }

void Settings::SetHaptics(bool on) {
  SettingsKeys::kHaptics.Set(on ? 1 : 0);
  engine::PlayerPrefs::Save();
  ShowPair(_hapticToggleOn, _hapticToggleOff, on);
}

void Settings::SetSound(bool on) {
  SettingsKeys::kSoundOn.Set(on ? 1 : 0);
  engine::PlayerPrefs::Save();
  ShowPair(_soundToggleOn, _soundToggleOff, on);
}

void Settings::ShowPrivacy() {
  // WAITS FOR PrivacyScreen: the publisher SDK's privacy screen opens here.
}
