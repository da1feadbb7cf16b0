// Stuck detection: a progress mark that holds still for the limit ends the run; any change of the
// mark starts the count again.
#include <gtest/gtest.h>

#include "game/bot/StuckWatch.h"

TEST(StuckWatch, AMarkThatHoldsForTheLimitIsStuckAndAnyChangeRestartsTheCount) {
  StuckWatch watch(15.0);
  EXPECT_FALSE(watch.stuck(100.0)) << "nothing seen yet";
  watch.Observe(1, 0.0);
  watch.Observe(1, 14.9);
  EXPECT_FALSE(watch.stuck(14.9));
  EXPECT_NEAR(watch.idle(14.9), 14.9, 1e-9);
  watch.Observe(2, 15.0);  // progress
  EXPECT_FALSE(watch.stuck(29.9));
  watch.Observe(2, 30.0);
  EXPECT_TRUE(watch.stuck(30.0)) << "exactly the limit counts";
  watch.Observe(1, 31.0);  // back to an earlier mark is still a change
  EXPECT_FALSE(watch.stuck(31.0));
}

TEST(StuckWatch, MixTellsPartsAndTheirOrderApart) {
  const std::uint64_t a = StuckWatch::Mix(StuckWatch::Mix(0, 1), 2);
  EXPECT_EQ(a, StuckWatch::Mix(StuckWatch::Mix(0, 1), 2));
  EXPECT_NE(a, StuckWatch::Mix(StuckWatch::Mix(0, 2), 1));
  EXPECT_NE(a, StuckWatch::Mix(StuckWatch::Mix(0, 1), 3));
  EXPECT_NE(StuckWatch::Mix(0, 0), StuckWatch::Mix(StuckWatch::Mix(0, 0), 0));
}
