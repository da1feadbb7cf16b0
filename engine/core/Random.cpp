/*
 * Implements the generator and its ranged helpers, which all draw from State(): the current
 * engine's generator, or a shared fallback seeded with 0 when there is no engine.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

void RandomState::Seed(int seed) {
  x = static_cast<uint32_t>(seed);
  // The added 1 keeps the state from being all zero, which would yield zeros forever: seed 0 gives
  // x = 0, y = 1.
  y = x * 1812433253u + 1u;
  z = y * 1812433253u + 1u;
  w = z * 1812433253u + 1u;
}

uint32_t RandomState::Next() {
  uint32_t t = x ^ (x << 11);
  x = y;
  y = z;
  z = w;
  w = w ^ (w >> 19) ^ t ^ (t >> 8);
  return w;
}

namespace Random {

RandomState& State() {
  if (Engine* e = Engine::TryCurrent()) return e->random();
  static RandomState fallback = [] {
    RandomState s;
    s.Seed(0);
    return s;
  }();
  return fallback;
}

void InitState(int seed) { State().Seed(seed); }

uint32_t NextUInt() { return State().Next(); }

int Range(int min, int max) {
  if (max <= min) return min;
  // Widened because max - min can overflow int: the full range gives 4294967295, which still fits
  // uint32_t.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
}

// Keeps 23 bits, which a float holds exactly; the largest, 8388607, maps to 1.
float value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) * (1.0f / 8388607.0f); }

float Range(float min, float max) {
  float r = min + (max - min) * value();
  // Rounding may step just past an end; the range is inclusive, never beyond.
  float lo = min < max ? min : max, hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

}  // namespace Random
}  // namespace engine
