#pragma once
// What a virtual camera asks of the real one: where it sits, where it looks, how wide it sees.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct CameraPose {
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  float fieldOfView = 60.0f;  // vertical, degrees
};

// t = 0 gives a, t = 1 gives b (t is clamped).
CameraPose LerpPose(const CameraPose& a, const CameraPose& b, float t);

}  // namespace engine
