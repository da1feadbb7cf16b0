// The local haptics service: records every pattern (engine/platform/Haptics.h).
#include "engine/platform/Haptics.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/internal/AnalyticsRecord.h"

namespace engine {

namespace {

// One instance belongs to each engine, so plays recorded under one engine do not show up in
// Played() under another.
class HapticsModule : public EngineModule {
 public:
  std::vector<HapticPlay> played;
};

HapticsModule& HapticsState() { return Engine::Current().Module<HapticsModule>(); }

// Shared end of Play, PlayContinuous and Stop: writes the analytics line, then appends the play in
// memory, so both keep the same order.
void Record(const HapticPlay& play) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["service"] = "haptics";
  line["event"] = Haptics::PatternName(play.pattern);
  // The other patterns leave these fields at 0 and false, so their lines carry only the service
  // and the event.
  if (play.pattern == HapticPattern::Continuous) {
    line["intensity"] = platform_internal::AnalyticsNumber(play.intensity, true);
    line["sharpness"] = platform_internal::AnalyticsNumber(play.sharpness, true);
    line["duration"] = platform_internal::AnalyticsNumber(play.duration, true);
    line["fullIntensity"] = play.fullIntensity;
  }
  platform_internal::RecordAnalyticsLine("haptics", Haptics::PatternName(play.pattern), line);
  HapticsState().played.push_back(play);
}

}  // namespace

namespace Haptics {

void Play(HapticPattern pattern) {
  assert(pattern != HapticPattern::Continuous && pattern != HapticPattern::Stop &&
         "Haptics::Play takes a one-shot pattern: use PlayContinuous or Stop");
  HapticPlay play;
  play.pattern = pattern;
  Record(play);
}

void PlayContinuous(float intensity, float sharpness, float duration, bool fullIntensity) {
  Record({HapticPattern::Continuous, intensity, sharpness, duration, fullIntensity});
}

// A stop is stored like a play, so Played() holds Stop entries among the patterns.
void Stop() { Record({HapticPattern::Stop, 0, 0, 0, false}); }

// The reference is to the live list: later plays grow it and ClearPlayed empties it, so copy it to
// keep a snapshot.
const std::vector<HapticPlay>& Played() { return HapticsState().played; }
void ClearPlayed() { HapticsState().played.clear(); }

// These names go into the analytics record, so changing one changes the recorded format.
const char* PatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return "selection";
    case HapticPattern::Success: return "success";
    case HapticPattern::Warning: return "warning";
    case HapticPattern::Failure: return "failure";
    case HapticPattern::LightImpact: return "light_impact";
    case HapticPattern::SoftImpact: return "soft_impact";
    case HapticPattern::Continuous: return "continuous";
    case HapticPattern::Stop: return "stop";
  }
  // Reached only by a value outside the enumerators, since the switch returns for each of them.
  return "selection";
}

}  // namespace Haptics

}  // namespace engine
