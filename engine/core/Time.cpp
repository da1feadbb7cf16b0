/*
 * Forwards each call to the TimeState of the current engine, so no time is stored here and all
 * readers see the same clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine::Time {

static TimeState& S() { return Engine::Current().time(); }

float deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
float unscaledDeltaTime() { return S().unscaledDeltaTime; }
float fixedDeltaTime() { return S().fixedDeltaTime; }
void SetFixedDeltaTime(float value) {
  // Zero and negative steps are ignored and the previous step stays.
  if (value > 0) S().fixedDeltaTime = value;
}
// Float resolution shrinks as the clock grows; timeAsDouble keeps the full value.
float time() { return static_cast<float>(S().time); }
float unscaledTime() { return static_cast<float>(S().unscaledTime); }
double timeAsDouble() { return S().time; }
float realtimeSinceStartup() { return static_cast<float>(S().realtimeSinceStartup); }
int frameCount() { return S().frameCount; }
float timeScale() { return S().timeScale; }
void SetTimeScale(float value) { S().timeScale = value < 0 ? 0 : value; }
int targetFrameRate() { return S().targetFrameRate; }
void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

}  // namespace engine::Time
