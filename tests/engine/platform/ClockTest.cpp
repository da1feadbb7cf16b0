// The wall clock: ISO 8601 times with their zone, local calendar days, and a clock started at a
// given moment that moves with the engine's frames.
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {
// 2024-05-01T00:00:00Z: 19723 days to 2024-01-01, then 31 + 29 + 31 + 30 days of a leap year.
constexpr std::int64_t kMay1st2024 = (19723LL + 121) * 86400 * 1000;
// In milliseconds like the day constant, so that the two add up directly.
constexpr std::int64_t kHour = 3600 * 1000;
}  // namespace

// One instant may be written in several ways: a space or a small t before the time, no seconds, a
// decimal comma, an offset without its colon or minutes. Each must give the same UTC milliseconds
// and keep the offset it was written with.
TEST(Clock, ParsesIsoTimesWithTheirZone) {
  struct Case {
    const char* text;
    std::int64_t unixMilliseconds;
    std::int32_t offset;
  };
  // Fractions are cut to milliseconds, not rounded: .1239 gives 123, while ,25 gives 250. The 1969
  // case lands exactly on 0, since 23:00 at -01:00 is midnight UTC.
  const std::vector<Case> cases = {
      // 09:30 at +02:00 is 07:30 UTC.
      {"2024-05-01T09:30:00+02:00", kMay1st2024 + 7 * kHour + 30 * 60000, 7200},
      {"2024-05-01 09:30+0200", kMay1st2024 + 7 * kHour + 30 * 60000, 7200},
      {"2024-05-01t09:30:00+02", kMay1st2024 + 7 * kHour + 30 * 60000, 7200},
      {"2024-05-01T09:30:00,25+02:00", kMay1st2024 + 7 * kHour + 30 * 60000 + 250, 7200},
      {"2024-05-01T07:30:00.1239Z", kMay1st2024 + 7 * kHour + 30 * 60000 + 123, 0},
      // 23:30 at -05:00 is 04:30 UTC the next day.
      {"2024-05-01T23:30:00-05:00", kMay1st2024 + 28 * kHour + 30 * 60000, -5 * 3600},
      {"2000-02-29T23:59:59.5Z", 951782400LL * 1000 + 86399500, 0},
      {"1969-12-31T23:00:00-01:00", 0, -3600},
      {"2024-05-01T05:45:00+05:45", kMay1st2024, 5 * 3600 + 45 * 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<ClockTime> t = Clock::Parse(c.text, &error);
    // Stops the test here on a refusal, because the lines below read through the optional.
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->unixMilliseconds, c.unixMilliseconds);
    EXPECT_EQ(t->utcOffsetSeconds, c.offset);
  }
}

// The parser must not guess: a missing zone is an error, not local time, and a zone name such as
// CEST is no substitute for an offset.
TEST(Clock, RefusesTextThatIsNotATimeWithItsZone) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Malformed text comes first, then well-formed text with values out of range. The day check
  // knows leap years, as 29 February exists in 2000 above but not in 2023. Hour 24 and second 60
  // are both refused, so a leap second has no accepted form.
  const std::vector<Case> cases = {
      {"", "expected the date as YYYY-MM-DD"},
      {"yesterday", "expected the date as YYYY-MM-DD"},
      {"2024-5-1T09:30:00Z", "expected the date as YYYY-MM-DD"},
      {"2024-05-01", "expected T and the time after the date"},
      {"2024-05-01T9:30Z", "expected the time as hh:mm or hh:mm:ss"},
      {"2024-05-01T09:30:00", "the time needs its zone: Z or an offset such as +02:00"},
      {"2024-05-01T09:30:00 CEST", "the time needs its zone: Z or an offset such as +02:00"},
      {"2024-05-01T09:30:00.Z", "expected digits after the decimal point of the seconds"},
      {"2024-05-01T09:30:00+2", "expected the zone offset as +hh, +hhmm or +hh:mm"},
      {"2024-05-01T09:30:00+02:75", "the zone offset's minutes must be 00 to 59"},
      {"2024-05-01T09:30:00+19:00", "the zone offset must be within 18 hours of UTC"},
      {"2024-05-01T09:30:00Z and more", "unexpected text after the zone"},
      {"0000-05-01T09:30:00Z", "the year must be 0001 to 9999"},
      {"2024-13-01T09:30:00Z", "the month must be 01 to 12"},
      {"2023-02-29T09:30:00Z", "day 29 does not exist in month 2 of 2023"},
      {"2024-04-31T09:30:00Z", "day 31 does not exist in month 4 of 2024"},
      {"2024-05-01T24:00:00Z", "the time must be 00:00:00 to 23:59:59"},
      {"2024-05-01T23:59:60Z", "the time must be 00:00:00 to 23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Clock::Parse(c.text, &error));
    // The full message is compared, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(error, c.error);
  }
}

// The offset stored in the ClockTime decides the calendar day, not the zone of the machine. The
// last check uses -1 ms, which has to borrow from the day before: plain truncating division would
// put it on 1 January 1970.
TEST(Clock, LocalTimeIsReadInTheZoneOfTheMoment) {
  // 04:30 UTC on 2 May is still 1 May at -05:00, and already 2 May at +02:00.
  const ClockTime west = *Clock::Parse("2024-05-01T23:30:00-05:00");
  EXPECT_EQ(Clock::ToLocal(west), (LocalDateTime{2024, 5, 1, 23, 30, 0, 0, -5 * 3600}));
  // The day as one number: 2024 * 10000 + 5 * 100 + 1 = 20240501.
  EXPECT_EQ(Clock::ToLocal(west).DateNumber(), 20240501);
  // The same instant with another offset: 04:30 UTC plus two hours is 06:30 on 2 May.
  const ClockTime east{west.unixMilliseconds, 7200};
  EXPECT_EQ(Clock::ToLocal(east).DateNumber(), 20240502);
  EXPECT_EQ(Clock::ToLocal(east).hour, 6);
  // Before 1970 too.
  EXPECT_EQ(Clock::ToLocal(ClockTime{-1, 0}), (LocalDateTime{1969, 12, 31, 23, 59, 59, 999, 0}));
}

// These texts are already in the form Format writes, so they must come back unchanged: seconds
// present, a fraction of three digits if it is not zero, and Z for offset 0.
TEST(Clock, FormatsWhatItParses) {
  for (const char* text : {"2024-05-01T09:30:00+02:00", "2024-05-01T09:30:00.250-03:30", "2000-02-29T23:59:59Z",
                           "1969-12-31T23:00:00-01:00"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Clock::Format(*Clock::Parse(text)), text);
  }
}

TEST(Clock, AStartedClockMovesWithTheFramesAndCrossesMidnight) {
  TestWorld world;  // 1/60 s frames
  EXPECT_FALSE(Clock::started());
  const ClockTime start = *Clock::Parse("2024-05-01T23:59:59.500+02:00");
  Clock::Start(start);
  EXPECT_TRUE(Clock::started());
  EXPECT_EQ(Clock::Now(), start);
  EXPECT_EQ(Clock::Today(), 20240501);
  // 60 frames of 1/60 s carry 23:59:59.500 to 00:00:00.500, so the day, the second and the half
  // second left over can all be checked.
  world.Frames(60);  // one second later
  EXPECT_EQ(Clock::Now().unixMilliseconds, start.unixMilliseconds + 1000);
  EXPECT_EQ(Clock::Now().utcOffsetSeconds, 7200);
  EXPECT_EQ(Clock::Today(), 20240502);
  EXPECT_EQ(Clock::LocalNow().second, 0);
  EXPECT_EQ(Clock::LocalNow().millisecond, 500);
}

TEST(Clock, WithoutAStartTheSystemClockIsRead) {
  auto systemMillis = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  };
  {
    TestWorld world;
    // A start in 2001 is far from the real time, so the five-second tolerance below clearly tells
    // the two clocks apart.
    Clock::Start(*Clock::Parse("2001-01-01T00:00:00Z"));
    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::started());
    EXPECT_LT(std::llabs(Clock::Now().unixMilliseconds - systemMillis()), 5000);
    // The started clock belongs to its engine: the next engine reads the system clock.
    Clock::Start(*Clock::Parse("2001-01-01T00:00:00Z"));
  }
  // Built after the first world has gone out of scope with its clock still started.
  TestWorld next;
  EXPECT_FALSE(Clock::started());
  EXPECT_LT(std::llabs(Clock::Now().unixMilliseconds - systemMillis()), 5000);
}
