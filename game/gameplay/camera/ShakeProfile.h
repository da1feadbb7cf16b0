#pragma once
// A camera shake, as a designer data asset: how long, how strong and how fast the main camera's
// noise shakes, and whether it fades out over its duration. MainCamera plays it.
#include "engine/core/Object.h"

class ShakeProfile : public engine::Object {
  ATELIER_OBJECT(ShakeProfile, engine::Object)
 public:
  float ShakeDuration = 0.5f;   // seconds
  float ShakeAmplitude = 1.0f;  // the noise's strength (amplitude) gain
  float ShakeFrequency = 1.0f;  // the noise's frequency gain
  bool IsFadingOut = true;      // both gains fall linearly to 0 over the duration
};
