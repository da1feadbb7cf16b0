// The spawn and burst timers of the chat and its emojis, frame by frame; and the progress of a
// fade or slide, which completes at once without a duration.
#include <gtest/gtest.h>

#include <vector>

#include "game/screens/SpawnClock.h"

namespace atelier::test {
namespace chat_clock {

TEST(SpawnClockTicks, SpawnsAndBurstEndsFrameByFrame) {
  struct Case {
    const char* label;
    float burst;  // seconds of a burst started with the clock (0: none)
    float defaultInterval;
    std::vector<int> spawns;  // frames (1-based) of a quarter second that spawn, of 9
    int burstEnd;             // the frame the burst ends in (0: none)
  };
  // Interval 1 s, 0.25 s in a burst; the spawn timer starts at 0. A burst of 0.5 lands exactly on 0
  // in frame 2, one of 0.6 passes it in frame 3; the frame after either still spawns at the burst's
  // interval, which was set while the burst ran.
  const Case cases[] = {
      {"no burst", 0, 1.0f, {1, 5, 9}, 0},
      {"a burst landing on 0", 0.5f, 1.0f, {1, 2, 3, 7}, 2},
      {"a burst passing 0", 0.6f, 1.0f, {1, 2, 3, 4, 8}, 3},
      {"no interval", 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
  };
  for (const Case& c : cases) {
    SpawnClock clock;
    if (c.burst > 0) clock.StartBurst(c.burst);
    std::vector<int> spawns;
    int burstEnd = 0;
    for (int frame = 1; frame <= 9; ++frame) {
      const SpawnClock::Tick tick = clock.Advance(0.25f, c.defaultInterval, 0.25f);
      if (tick.spawn) spawns.push_back(frame);
      if (tick.burstEnded) {
        EXPECT_EQ(burstEnd, 0) << c.label << ": a burst ends once";
        burstEnd = frame;
      }
    }
    EXPECT_EQ(spawns, c.spawns) << c.label;
    EXPECT_EQ(burstEnd, c.burstEnd) << c.label;
    EXPECT_FALSE(clock.bursting()) << c.label;
  }
}

TEST(SpawnClockTicks, ANewBurstStartsOverAndSpawnNowSpawnsOnTheNextTick) {
  SpawnClock clock;
  clock.SetSpawnTimer(10);
  clock.StartBurst(0.5f);
  EXPECT_FALSE(clock.Advance(0.25f, 1, 0.25f).spawn);
  clock.StartBurst(0.5f);
  clock.SpawnNow();
  EXPECT_TRUE(clock.Advance(0.25f, 1, 0.25f).spawn);
  EXPECT_TRUE(clock.bursting()) << "0.25 s into the second burst";
  EXPECT_TRUE(clock.Advance(0.25f, 1, 0.25f).burstEnded);
}

TEST(SpawnClockProgress, LinearTowardsOneAndAtOnceWithoutADuration) {
  struct Case {
    float t, deltaTime, duration, expected;
  };
  const Case cases[] = {{0, 0.25f, 1, 0.25f}, {0.5f, 0.25f, 0.5f, 1.0f}, {0, 0, 0, 1}, {0.3f, 0.1f, -1, 1}, {0, 0, 2, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AdvanceProgress(c.t, c.deltaTime, c.duration), c.expected) << c.t << " " << c.deltaTime << " " << c.duration;
}

}  // namespace chat_clock
}  // namespace atelier::test
