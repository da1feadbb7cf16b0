/*
 * Turns a running clock into smooth pseudo-random offsets. Update advances the clock, and each
 * axis samples its own channel of a three-sine profile whose phase shifts are hashed from the
 * seed. The same seed and clock value therefore give the same shake.
 */
#include "engine/platform/camera/CameraNoise.h"

#include <cmath>  // Required for: std::sin

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

ATELIER_REFLECT(CameraNoise) {
  b.Field("amplitudeGain", &CameraNoise::amplitudeGain)
      .Field("frequencyGain", &CameraNoise::frequencyGain)
      .Field("positionAmplitude", &CameraNoise::positionAmplitude)
      .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
      .Field("frequency", &CameraNoise::frequency)
      .Field("seed", &CameraNoise::seed);
}

namespace {
// Incommensurate multiples so the sum never visibly repeats; weights add up to 1.
constexpr float kMultiples[3] = {1.0f, 2.13f, 4.37f};
constexpr float kWeights[3] = {0.5f, 0.3f, 0.2f};

// Scrambles the bits so neighbouring keys give unrelated values, then keeps 24 bits, which a float
// holds exactly; the result is in [0, 1).
float Hash01(unsigned x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffffU) / static_cast<float>(0x1000000);
}
}  // namespace

float CameraNoise::Profile(int channel, float phase) const {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Channels 0 to 5 add at most 5 * 7 + 2 = 37, below 131, so neighbouring seeds share no key.
    unsigned key = static_cast<unsigned>(seed) * 131u + static_cast<unsigned>(channel) * 7u + static_cast<unsigned>(i);
    float offset = Hash01(key) * 2.0f * Mathf::PI;
    sum += kWeights[i] * std::sin(2.0f * Mathf::PI * kMultiples[i] * phase + offset);
  }
  return sum;
}

Vector3 CameraNoise::PositionOffsetAt(float phase) const {
  return Vector3(positionAmplitude.x * Profile(0, phase), positionAmplitude.y * Profile(1, phase),
                 positionAmplitude.z * Profile(2, phase)) * amplitudeGain;
}

// Channels 3 to 5, so rotation does not move in step with position.
Vector3 CameraNoise::RotationOffsetAt(float phase) const {
  return Vector3(rotationAmplitude.x * Profile(3, phase), rotationAmplitude.y * Profile(4, phase),
                 rotationAmplitude.z * Profile(5, phase)) * amplitudeGain;
}

Vector3 CameraNoise::positionOffset() const {
  if (!isActiveAndEnabled() || amplitudeGain == 0.0f) return Vector3();
  return PositionOffsetAt(phase_);
}

Vector3 CameraNoise::rotationOffset() const {
  if (!isActiveAndEnabled() || amplitudeGain == 0.0f) return Vector3();
  return RotationOffsetAt(phase_);
}

// Wrapping by 100 cycles causes no jump: the sine multiples 1, 2.13 and 4.37 complete 100, 213 and
// 437 whole turns in that span.
void CameraNoise::Update() {
  phase_ += Time::deltaTime() * frequency * frequencyGain;
  // Keep the clock small so float precision does not wear the shake down over long sessions.
  if (phase_ > 1000.0f || phase_ < -1000.0f) phase_ = std::fmod(phase_, 100.0f);
}

}  // namespace engine
