#pragma once
// The settings panel: opened by the main menu's settings button (ShowSettings), closed by its close
// button (HideSettings); a haptics switch ("Haptics") and a sound switch ("sound_on"), each shown
// as an "on" and an "off" toggle object of which one is visible. OnSettingsActivity tells the main
// menu to hide its own buttons while the panel shows.
//
// The menu opens it with Settings::Find()->ShowSettings(), or a button's onClick bound to the
// "ShowSettings" method of the Settings component in the level UI.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class Settings : public engine::Component {
  ATELIER_OBJECT(Settings, engine::Component)
 public:
  // Class-wide: true when the panel shows, false when it hides.
  static engine::Event<bool> OnSettingsActivity;

  // The settings panel of the active scenes (null when there is none).
  static Settings* Find();

  void ShowSettings();
  void HideSettings();
  // A missing "Haptics" counts as its default 1 (on), so the first tap turns haptics off.
  void ToggleHaptics();
  // A missing "sound_on" counts as its default 1 (on).
  void ToggleSound();
  void ShowPrivacy();
  bool panelShown() const;

  // ---- [designer fields]
  engine::Ref<engine::GameObject> _closeButton;
  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::GameObject> _hapticToggleOn;
  engine::Ref<engine::GameObject> _hapticToggleOff;
  engine::Ref<engine::GameObject> _soundToggleOn;
  engine::Ref<engine::GameObject> _soundToggleOff;

 private:
  void SetHaptics(bool on);
  void SetSound(bool on);
};
