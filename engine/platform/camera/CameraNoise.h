#pragma once
// CameraNoise: the noise module of a virtual camera (same object). Adds a deterministic shake to
// the pose: each axis is a fixed sum of three sines (phases from `seed`), so the offset never
// exceeds amplitude × amplitudeGain per axis. Position offsets are in the camera's own axes,
// rotation offsets are Euler degrees applied after the camera's rotation. The shake clock runs at
// frequency × frequencyGain, so changing the gain mid-shake does not jump.
#include "engine/core/Component.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Vector.h"

namespace engine {

class CameraNoise : public Component {
  ATELIER_OBJECT(CameraNoise, Component)
 public:
  // Designer fields.
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  Vector3 positionAmplitude{0.02f, 0.02f, 0.0f};  // world units
  Vector3 rotationAmplitude{0.5f, 0.5f, 0.25f};   // degrees
  float frequency = 1.0f;                          // base cycles per second
  int seed = 0;

  // Offsets now (zero while disabled or with a zero amplitude gain).
  Vector3 positionOffset() const;
  Vector3 rotationOffset() const;
  // Offsets at a given point of the shake clock (cycles), for previews and tests.
  Vector3 PositionOffsetAt(float phase) const;
  Vector3 RotationOffsetAt(float phase) const;
  float phase() const { return phase_; }
  // Back to the start of the profile.
  void ResetPhase() { phase_ = 0.0f; }

  void Update() override;

 private:
  float Profile(int channel, float phase) const;  // in [-1, 1]
  float phase_ = 0.0f;
};

}  // namespace engine
