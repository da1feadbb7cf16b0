#pragma once
// SpawnClock: the two timers of a stream that spawns things (the chat's comments, an emoji
// emitter's particles): the spawn timer counts down to the next spawn, and the burst timer, while
// above 0, marks a burst with its quicker interval. A plain value advanced by an explicit delta.
class SpawnClock {
 public:
  // What one frame brought.
  struct Tick {
    bool spawn = false;       // the spawn timer reached 0: spawn one now
    bool burstEnded = false;  // the burst timer reached 0 this frame
  };

  // Counts the spawn timer down; at or below 0 it asks for a spawn and starts over at the burst
  // interval while a burst runs, else at the default one. Then the burst timer counts down and
  // the burst ends on the frame it reaches 0 (landing exactly on 0 ends it too).
  Tick Advance(float deltaTime, float defaultInterval, float burstInterval);

  // A spawn on the next Advance.
  void SpawnNow() { _spawnTimer = 0; }
  // A burst of `duration` seconds from now (a running one starts over).
  void StartBurst(float duration) { _activeTimer = duration; }
  void SetSpawnTimer(float seconds) { _spawnTimer = seconds; }

  bool bursting() const { return _activeTimer > 0; }
  float spawnTimer() const { return _spawnTimer; }
  float activeTimer() const { return _activeTimer; }

 private:
  float _spawnTimer = 0;
  float _activeTimer = 0;
};

// Linear progress of a fade or slide towards 1 by one frame; a duration of 0 or less completes it
// at once (and never divides by 0).
inline float AdvanceProgress(float t, float deltaTime, float duration) {
  return duration > 0 ? t + deltaTime / duration : 1.0f;
}
