/*
 * Turns game events into device haptics, nearly all through PlayIfOn. The stored setting is read
 * at each call, so flipping the switch counts from the next haptic on.
 */
#include "game/services/HapticManager.h"

#include "engine/platform/Haptics.h"
#include "game/persistent/SettingsKeys.h"

using engine::HapticPattern;

namespace {

void PlayIfOn(HapticPattern pattern) {
  if (HapticManager::HapticsOn()) engine::Haptics::Play(pattern);
}

}  // namespace

bool HapticManager::HapticsOn() { return SettingsKeys::kHaptics.Get() == 1; }

void HapticManager::Play(HapticPattern pattern) { PlayIfOn(pattern); }

void HapticManager::PlayModificationHaptic() { PlayIfOn(HapticPattern::SoftImpact); }
void HapticManager::PlayModificationEndHaptic() { PlayIfOn(HapticPattern::SoftImpact); }

void HapticManager::StartContinuousHaptic() {
  // Checks the setting itself because PlayIfOn takes only a pattern, not these values.
  if (HapticsOn()) engine::Haptics::PlayContinuous(0.3f, 0.1f, 3.0f, true);
}

// Not tied to the setting, so that a continuous pattern started before the player switched haptics
// off can still be ended.
void HapticManager::StopContinuousHaptic() { engine::Haptics::Stop(); }

void HapticManager::PlayPerfectStepHaptic() { PlayIfOn(HapticPattern::SoftImpact); }
void HapticManager::PlayPerfectHaptic() { PlayIfOn(HapticPattern::Success); }
void HapticManager::PlayGoodHaptic() { PlayIfOn(HapticPattern::Warning); }
void HapticManager::PlayTooFarHaptic() { PlayIfOn(HapticPattern::Failure); }
void HapticManager::PlayColorSelectionHaptic() { PlayIfOn(HapticPattern::Selection); }
void HapticManager::PlayColorValidationHaptic() { PlayIfOn(HapticPattern::SoftImpact); }
