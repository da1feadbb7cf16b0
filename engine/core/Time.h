#pragma once
// Game time of the current engine. deltaTime is scaled by timeScale; the unscaled values and the
// real time since start are not. Headless runs advance by a fixed frame time (1/60 s unless told
// otherwise), so a run is deterministic.

namespace engine {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  int frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

namespace Time {
float deltaTime();  // fixedDeltaTime inside FixedUpdate
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float value);
float time();
float unscaledTime();
double timeAsDouble();
float realtimeSinceStartup();
int frameCount();
float timeScale();
void SetTimeScale(float value);
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace engine
