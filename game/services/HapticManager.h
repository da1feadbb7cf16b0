#pragma once
// The game's haptics: each game event that the player should feel maps to one pattern of the
// device's haptics service. Every pattern plays only while the stored "Haptics" setting is 1 (the
// settings panel's switch; 0 silences them all); stopping the continuous pattern always goes
// through. Called from the gameplay (touches on garments, picks, ratings, objectives) and, later,
// from the meta windows.
#include "engine/platform/Haptics.h"  // Required for: engine::HapticPattern

class HapticManager {
 public:
  // Soft impact: a garment touched (adjust, resize, smooth), an accessory or colour picked.
  static void PlayModificationHaptic();
  // Soft impact: an adjust touch let go.
  static void PlayModificationEndHaptic();
  // Continuous: intensity 0.3, sharpness 0.1, 3 s at full intensity.
  static void StartContinuousHaptic();
  static void StopContinuousHaptic();
  // Soft impact: an adjust objective reaches its target.
  static void PlayPerfectStepHaptic();
  // Success: a "Perfect" rating.
  static void PlayPerfectHaptic();
  // Warning: "Good" and "Almost" ratings; a meta item bought.
  static void PlayGoodHaptic();
  // Failure: "Too Far" and wrong-colour ratings.
  static void PlayTooFarHaptic();
  // Selection: a meta decoration option clicked.
  static void PlayColorSelectionHaptic();
  // Soft impact: a meta decoration confirmed.
  static void PlayColorValidationHaptic();

  // The player has haptics on ("Haptics" = 1).
  static bool HapticsOn();
  // Any pattern, behind the same setting (the screens' own haptics).
  static void Play(engine::HapticPattern pattern);
};
