#pragma once
// The game's sound effects, each a WAV file of the content (sounds/<name>.wav, made by the content
// tool), played through the audio service while "sound_on" is 1 (the settings panel's switch).
//
//   GameSounds::Play(GameSounds::Sound::Coins);
#include "engine/core/Component.h"

class GameSounds {
 public:
  enum class Sound { Tap, Snap, Steam, Coins, Shutter, Star };

  static bool SoundOn();
  static void Play(Sound sound);
  // "tap", "snap", "steam", "coins", "shutter", "star": the clip's file name under sounds/.
  static const char* FileName(Sound sound);
};

// Plays the tap sound for every button click while enabled (one per interface).
class ButtonSounds : public engine::Component {
  ATELIER_OBJECT(ButtonSounds, engine::Component)
 public:
  void OnEnable() override;
  void OnDisable() override;
};
