/*
 * Checks the engine's random numbers against a separately written generator, then checks the
 * ranges built on top of it. The state is reached through static calls, so a test sets a seed with
 * InitState to get repeatable draws. Range has two forms with different rules: integers exclude
 * the maximum, floats include it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/Random.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// The generator written out independently: state seeded as x = seed, then each word
// 1812433253 * previous + 1; step t = x ^ (x << 11), shift, w ^= (w >> 19) ^ t ^ (t >> 8).
struct Reference {
  uint32_t x, y, z, w;
  // Unsigned arithmetic wraps modulo 2^32, so negative seeds are well defined: -7 becomes
  // 4294967289. Seed 0 gives the words 0, 1, 1812433254 and so on, never four zeros.
  explicit Reference(int seed) {
    x = static_cast<uint32_t>(seed);
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
  }
  uint32_t Next() {
    // t must be taken from the old x before the words move down, and the last line still reads the
    // old w.
    uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
  }
};
}  // namespace

TEST(Random, IsXorshift128AndInitStateRepeatsTheSequence) {
  atelier::test::TestWorld w;
  for (int seed : {0, 1, 42, -7, 123456789}) {
    Random::InitState(seed);
    Reference ref(seed);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::NextUInt(), ref.Next()) << "seed " << seed << " draw " << i;
  }
  Random::InitState(16);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(16);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
  Random::InitState(17);
  int same = 0;
  for (int i = 0; i < 20; ++i) same += Random::Range(0, 1000) == first[static_cast<size_t>(i)];
  // Two unrelated sequences agree on a draw about once in 1000, so 20 draws should give next to no
  // matches; the limit tolerates a few by chance.
  EXPECT_LT(same, 5);
}

TEST(Random, EachEngineStartsFromTheSameState) {
  uint32_t a, b;
  {
    atelier::test::TestWorld w;
    a = Random::NextUInt();
  }
  {
    atelier::test::TestWorld w;
    b = Random::NextUInt();
  }
  EXPECT_EQ(a, b);
}

struct IntRange {
  int min, max;
};
class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, MaxIsExclusiveAndEveryValueComes) {
  atelier::test::TestWorld w;
  Random::InitState(3);
  IntRange r = GetParam();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(r.min, r.max);
    // An empty or reversed range yields min: {5, 5} gives 5 and {7, 3} gives 7.
    if (r.max <= r.min) {
      ASSERT_EQ(v, r.min);
      continue;
    }
    ASSERT_GE(v, r.min);
    ASSERT_LT(v, r.max);
    seen.insert(v);
  }
  if (r.max > r.min) {
    // With every draw already inside the bounds, the count of distinct values proves full
    // coverage: {-5, 5} must produce 10.
    EXPECT_EQ(static_cast<int>(seen.size()), r.max - r.min);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRange,
                         ::testing::Values(IntRange{0, 10}, IntRange{-5, 5}, IntRange{3, 4}, IntRange{-3, -1},
                                           IntRange{5, 5}, IntRange{7, 3}));

TEST(Random, FloatRangeIsInclusiveAndValueInZeroOne) {
  atelier::test::TestWorld w;
  Random::InitState(9);
  struct Case {
    float min, max;
  } cases[] = {{0, 1}, {-0.1f, 0.3f}, {2, 2}, {5, -5}, {-1e6f, 1e6f}};
  for (const Case& c : cases) {
    // Cases such as {5, -5} are reversed on purpose, so the bounds are sorted before comparing.
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (int i = 0; i < 5000; ++i) {
      float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  // Both start at the opposite end, so the draws have to pull them apart.
  float mn = 1, mx = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    mn = std::min(mn, v);
    mx = std::max(mx, v);
  }
  EXPECT_LT(mn, 0.01f);
  EXPECT_GT(mx, 0.99f);
}
