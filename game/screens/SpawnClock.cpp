/*
 * Counts both timers down by one frame, the spawn timer first, so a burst's last frame still
 * restarts it at the burst interval.
 */
#include "game/screens/SpawnClock.h"

SpawnClock::Tick SpawnClock::Advance(float deltaTime, float defaultInterval, float burstInterval) {
  Tick tick;
  _spawnTimer -= deltaTime;
  if (_spawnTimer <= 0) {
    tick.spawn = true;
    _spawnTimer = bursting() ? burstInterval : defaultInterval;
  }
  if (bursting()) {
    _activeTimer -= deltaTime;
    if (_activeTimer <= 0) {
      _activeTimer = 0;
      tick.burstEnded = true;
    }
  }
  return tick;
}
