#include "game/services/GameSounds.h"

#include <filesystem>
#include <string>

#include "engine/anim/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Audio.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "engine/ui/Button.h"
#include "game/persistent/SettingsKeys.h"

ATELIER_REFLECT(ButtonSounds) {}

bool GameSounds::SoundOn() { return SettingsKeys::kSoundOn.Get() == 1; }

const char* GameSounds::FileName(Sound sound) {
  switch (sound) {
    case Sound::Tap: return "tap";
    case Sound::Snap: return "snap";
    case Sound::Steam: return "steam";
    case Sound::Coins: return "coins";
    case Sound::Shutter: return "shutter";
    case Sound::Star: return "star";
  }
  return "tap";
}

void GameSounds::Play(Sound sound) {
  if (!SoundOn()) return;
  const std::string path = std::string("sounds/") + FileName(sound) + ".wav";
  // A content folder without the generated sounds (a test's own) plays nothing; the game's content
  // has every one (its tests check).
  std::error_code ec;
  if (!std::filesystem::exists(engine::ContentDir::File(path), ec)) return;
  // Loaded once per engine by the asset database.
  engine::Audio::PlayClip(engine::AssetDatabase::Load<engine::AudioClip>(path));
}

void ButtonSounds::OnEnable() {
  engine::Button::OnAnyClick.Add(this, [](engine::Button*) { GameSounds::Play(GameSounds::Sound::Tap); });
}

void ButtonSounds::OnDisable() { engine::Button::OnAnyClick.Remove(this); }
