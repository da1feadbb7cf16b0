#pragma once
// The engine random generator (xorshift128). State lives in the current engine; seeding with the same
// value gives the same sequence.
#include <cstdint>

namespace engine {

struct RandomState {
  uint32_t x = 0, y = 0, z = 0, w = 0;
  void Seed(int seed);
  uint32_t Next();
};

namespace Random {
void InitState(int seed);
// Uniform in [min, max); returns min when max <= min.
int Range(int min, int max);
// Uniform in [min, max], inclusive.
float Range(float min, float max);
// Uniform in [0, 1].
float value();
uint32_t NextUInt();
RandomState& State();
}  // namespace Random

}  // namespace engine
