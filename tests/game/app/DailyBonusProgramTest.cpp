// The daily bonus of the whole program without a window, on one player's data over several starts
// with the clock set by --clock: the first start only stores the day, a start later that day offers
// nothing, the next day offers the bonus (claimed by a tap on its buttons), and a clock set back
// offers nothing and writes nothing. A --clock that is not a time is a bad argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

struct Start {
  ProgramResult result;
  int day = 0;    // "DailyReward" after the run
  int coins = 0;  // "Currency" after the run
};

// One start of the game at `clock` for `frames` frames, with a script when given.
Start StartAt(const TempDir& d, const std::string& clock, int frames, const std::string& script = "") {
  std::vector<std::string> args = {"--headless", "--data", d.path + "/data", "--frames", std::to_string(frames),
                                   "--clock", clock};
  if (!script.empty()) {
    WriteFile(d.path + "/taps.json", script);
    args.insert(args.end(), {"--script", d.path + "/taps.json"});
  }
  Start s;
  s.result = RunAtelier(args);
  s.day = StoredInt(d.path + "/data/settings.db", "DailyReward");
  s.coins = StoredInt(d.path + "/data/settings.db", "Currency");
  return s;
}

bool Has(const Start& s, const std::string& text) { return s.result.output.find(text) != std::string::npos; }

}  // namespace

TEST(DailyBonusProgram, OfferedOnceALocalDayAndNeverWhenTheClockIsSetBack) {
  TempDir d;
  // First start: the day is stored, nothing is offered; the welcome gift is the only coins.
  Start first = StartAt(d, "2024-05-01T09:30:00+02:00", 60);
  ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
  EXPECT_TRUE(Has(first, "clock: starts at 2024-05-01T09:30:00+02:00")) << first.result.output;
  EXPECT_TRUE(Has(first, "Daily bonus: first start, day 20240501 stored")) << first.result.output;
  EXPECT_EQ(first.day, 20240501);
  EXPECT_EQ(first.coins, 200);

  // Later the same day (the evening, at the far side of UTC midnight): nothing.
  Start sameDay = StartAt(d, "2024-05-01T23:30:00+02:00", 60);
  ASSERT_EQ(sameDay.result.exitCode, 0) << sameDay.result.output;
  EXPECT_TRUE(Has(sameDay, "Daily bonus: already offered on 20240501")) << sameDay.result.output;
  EXPECT_EQ(sameDay.day, 20240501);
  EXPECT_EQ(sameDay.coins, 200);

  // The next day: offered; the plain claim pays 200 at once.
  Start nextDay = StartAt(d, "2024-05-02T08:00:00+02:00", 240, R"([{"t": 2.0, "tap": "ClaimPlain"}])");
  ASSERT_EQ(nextDay.result.exitCode, 0) << nextDay.result.output;
  EXPECT_TRUE(Has(nextDay, "Daily bonus: offered on day 20240502")) << nextDay.result.output;
  EXPECT_TRUE(Has(nextDay, "Daily bonus: +200 coins")) << nextDay.result.output;
  EXPECT_EQ(nextDay.day, 20240502);
  EXPECT_EQ(nextDay.coins, 400);

  // The day after: the video claim, watched to its end (headless ads complete), pays 600.
  Start video = StartAt(d, "2024-05-03T08:00:00+02:00", 600, R"([{"t": 2.5, "tap": "ClaimBonus"}])");
  ASSERT_EQ(video.result.exitCode, 0) << video.result.output;
  EXPECT_TRUE(Has(video, "Daily bonus: +600 coins")) << video.result.output;
  EXPECT_EQ(video.day, 20240503);
  EXPECT_EQ(video.coins, 1000);

  // The clock set back a few days: nothing offered, nothing written.
  Start setBack = StartAt(d, "2024-04-29T10:00:00+02:00", 240, R"([{"t": 2.0, "tap": "ClaimPlain"}])");
  ASSERT_EQ(setBack.result.exitCode, 0) << setBack.result.output;
  EXPECT_TRUE(Has(setBack, "Daily bonus: the clock reads day 20240429, before the stored day 20240503; nothing is "
                           "offered or stored"))
      << setBack.result.output;
  EXPECT_FALSE(Has(setBack, "Daily bonus: +"));
  EXPECT_EQ(setBack.day, 20240503);
  EXPECT_EQ(setBack.coins, 1000);
}

TEST(DailyBonusProgram, TheBotClaimsTheBonusBeforeItPlays) {
  TempDir d;
  ASSERT_EQ(StartAt(d, "2024-05-01T09:30:00+02:00", 30).result.exitCode, 0);
  ProgramResult r = RunAtelier({"--headless", "--data", d.path + "/data", "--autoplay", "1", "--clock",
                                "2024-05-02T09:30:00+02:00"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t claim = r.output.find("Daily bonus: +200 coins");
  const size_t play = r.output.find("autoplay: Tutorial 1 step 1 Adjust: Perfect");
  ASSERT_NE(claim, std::string::npos) << r.output;
  ASSERT_NE(play, std::string::npos) << r.output;
  EXPECT_LT(claim, play) << "claimed on the menu, then played";
  EXPECT_EQ(StoredInt(d.path + "/data/settings.db", "DailyReward"), 20240502);
}

TEST(DailyBonusProgram, AClockThatIsNotATimeWithItsZoneIsABadArgument) {
  for (const char* clock : {"tomorrow", "2024-05-01T09:30:00", "2024-02-30T09:30:00Z"}) {
    ProgramResult r = RunAtelier({"--headless", "--clock", clock});
    EXPECT_EQ(r.exitCode, 2) << clock;
    EXPECT_NE(r.output.find(std::string("atelier: bad value '") + clock + "' for --clock: expected an ISO 8601 time"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("--clock ISO-8601-TIME"), std::string::npos) << "the usage follows";
  }
}
