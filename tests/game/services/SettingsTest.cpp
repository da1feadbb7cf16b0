// The settings panel: shown and hidden with its notification, the haptics and sound switches with
// a missing key counting as on, and the game's sounds following "sound_on".
#include "game/services/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Audio.h"
#include "engine/scene/ContentDir.h"
#include "engine/ui/Button.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/GameSounds.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Wires a Settings component to six stand-alone objects and records its notifications. All six
// start inactive, so any that is active later was switched on by Settings. The event is static and
// outlives the panel, which is why the destructor must unsubscribe: a handler left behind would
// write into a destroyed panel when the next one is shown.
struct Panel {
  explicit Panel(TestWorld& world) {
    // Goes over the addresses of the members, so each pointer is filled in before the component
    // receives it.
    for (auto* g : {&close, &panel, &hapticOn, &hapticOff, &soundOn, &soundOff}) {
      *g = world.Object("part");
      (*g)->SetActive(false);
    }
    settings = world.Object("Settings")->AddComponent<Settings>();
    settings->_closeButton = close;
    settings->_panel = panel;
    settings->_hapticToggleOn = hapticOn;
    settings->_hapticToggleOff = hapticOff;
    settings->_soundToggleOn = soundOn;
    settings->_soundToggleOff = soundOff;
    Settings::OnSettingsActivity.Add(this, [this](bool shown) { activity.push_back(shown); });
  }
  ~Panel() { Settings::OnSettingsActivity.Remove(this); }
  engine::GameObject *close, *panel, *hapticOn, *hapticOff, *soundOn, *soundOff;
  Settings* settings = nullptr;
  std::vector<bool> activity;
};

// Clip names in the order played, so a comparison checks both the choice and the sequence.
std::vector<std::string> PlayedClips() {
  std::vector<std::string> out;
  for (const engine::AudioPlay& p : engine::Audio::Played()) out.push_back(p.clip);
  return out;
}

}  // namespace

// Haptics is stored as 0 and sound is left absent, so one showing covers a stored value and a
// default.
TEST(Settings, ShowsAndHidesThePanelWithTheStoredSwitches) {
  TestWorld world;
  Panel p(world);
  SettingsKeys::kHaptics.Set(0);
  p.settings->ShowSettings();
  EXPECT_TRUE(p.panel->activeSelf());
  EXPECT_TRUE(p.close->activeSelf());
  EXPECT_TRUE(p.settings->panelShown());
  EXPECT_TRUE(p.hapticOff->activeSelf());
  EXPECT_FALSE(p.hapticOn->activeSelf());
  EXPECT_TRUE(p.soundOn->activeSelf());  // "sound_on" absent: its default, on
  EXPECT_EQ(SettingsKeys::kSoundOn.Get(), 1);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("sound_on"));  // stored again
  p.settings->HideSettings();
  EXPECT_FALSE(p.panel->activeSelf());
  EXPECT_FALSE(p.close->activeSelf());
  // Exactly one notification for each call, true for showing and false for hiding.
  EXPECT_EQ(p.activity, (std::vector<bool>{true, false}));
}

// Member pointers let both switches run through the same rows. A stored value above zero is taken
// as on, so 7 becomes 0 while -3 becomes 1; the result written is 0 or 1 whatever was there
// before.
TEST(Settings, EachSwitchTogglesItsKeyAndAMissingKeyCountsAsOn) {
  const std::pair<const char*, void (Settings::*)()> switches[] = {{"Haptics", &Settings::ToggleHaptics},
                                                                  {"sound_on", &Settings::ToggleSound}};
  for (const auto& [key, toggle] : switches) {
    // Stored value before (none: absent) → value after the tap.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 0}, {1, 0}, {0, 1}, {-3, 1}, {7, 0}};
    for (const auto& [before, after] : cases) {
      // A new world for each row, so the absent case does not find the value an earlier row wrote.
      TestWorld world;
      Panel p(world);
      if (before) engine::PlayerPrefs::SetInt(key, *before);
      (p.settings->*toggle)();
      // The fallback -99 matches no expected value, so a toggle that stored nothing fails here.
      EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -99), after) << key << " from " << before.value_or(-1);
      // Compared as a string because key is a plain character pointer, where == would compare
      // addresses.
      engine::GameObject* on = std::string(key) == "Haptics" ? p.hapticOn : p.soundOn;
      engine::GameObject* off = std::string(key) == "Haptics" ? p.hapticOff : p.soundOff;
      EXPECT_EQ(on->activeSelf(), after == 1) << key;
      EXPECT_EQ(off->activeSelf(), after == 0) << key;
    }
  }
}

TEST(GameSounds, PlayOnlyWhileSoundIsOnAndButtonsTap) {
  TestWorld world;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Audio::Init();
  world.Object("Sounds")->AddComponent<ButtonSounds>();
  auto* button = world.Object("Button")->AddComponent<engine::Button>();
  // The "tap" clip comes from the ButtonSounds component reacting to the press; nothing here plays
  // it directly.
  button->Press();
  GameSounds::Play(GameSounds::Sound::Coins);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"tap", "coins"}));
  SettingsKeys::kSoundOn.Set(0);
  // Drops "tap" and "coins", so the empty list below speaks only for the time with sound off.
  engine::Audio::ClearPlayed();
  button->Press();
  for (GameSounds::Sound s : {GameSounds::Sound::Tap, GameSounds::Sound::Snap, GameSounds::Sound::Steam,
                              GameSounds::Sound::Coins, GameSounds::Sound::Shutter, GameSounds::Sound::Star})
    GameSounds::Play(s);
  EXPECT_TRUE(PlayedClips().empty());
  // Switched back on with no new setup, so the setting has to be read at each play. Sounds asked
  // for while off are lost, not queued: the list starts at "snap".
  SettingsKeys::kSoundOn.Set(1);
  for (GameSounds::Sound s : {GameSounds::Sound::Snap, GameSounds::Sound::Steam, GameSounds::Sound::Shutter,
                              GameSounds::Sound::Star})
    GameSounds::Play(s);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"snap", "steam", "shutter", "star"}));
}

}  // namespace atelier::test
