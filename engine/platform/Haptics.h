#pragma once
// Haptics: the device's vibration service, local implementation. There is no vibration motor here,
// so each pattern played is recorded: appended to the analytics record (<data dir>/analytics.jsonl,
// service "haptics") and kept in memory for the whole engine (tests read Played()).
//
//   {"service":"haptics","event":"soft_impact"}
//   {"service":"haptics","event":"continuous","intensity":0.3,"sharpness":0.1,"duration":3,"fullIntensity":true}
//   {"service":"haptics","event":"stop"}
//
// The game decides whether haptics are on; this service plays whatever it is asked.
#include <vector>

namespace engine {

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, SoftImpact, Continuous, Stop };

struct HapticPlay {
  HapticPattern pattern = HapticPattern::Selection;
  // Continuous only: strength and sharpness 0..1, seconds, and whether it keeps its full
  // intensity for the whole duration (otherwise it fades out).
  float intensity = 0;
  float sharpness = 0;
  float duration = 0;
  bool fullIntensity = false;
  bool operator==(const HapticPlay&) const = default;
};

namespace Haptics {
// A one-shot pattern (Selection … SoftImpact).
void Play(HapticPattern pattern);
void PlayContinuous(float intensity, float sharpness, float duration, bool fullIntensity);
// Stops a continuous pattern (recorded even when none plays).
void Stop();

// Every pattern played in this engine, in order.
const std::vector<HapticPlay>& Played();
void ClearPlayed();
// "selection", "success", "warning", "failure", "light_impact", "soft_impact", "continuous", "stop".
const char* PatternName(HapticPattern pattern);
}  // namespace Haptics

}  // namespace engine
