// Passive earnings for the time away: whole ticks, the cap on elapsed time and on the balance,
// a clock set back, sums beyond 32 bits, and the stamp that keeps a killed game from being paid twice.
#include "game/meta/MetaPassiveEarningsController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace atelier::test {
namespace {

using Quillon::Meta::CreditTimeAway;
using Quillon::Meta::PassiveCredit;

constexpr int64_t kT = 1'800'000'000;  // a time stamp in 2027
constexpr int32_t kTick = 10, kMaxTime = 3600;

TEST(PassiveEarnings, TwentyFiveSecondsAwayAtATenSecondTickCreditTwoTicks) {
  // 18 per tick (the worked example: 12 items in room 1, 3 in room 2), cap 18 × 3600 / 10 = 6480.
  const PassiveCredit c = CreditTimeAway(0, 18, 6480, kT, kT + 25, kTick, kMaxTime);
  EXPECT_EQ(c.balance, 36);
  EXPECT_EQ(c.lastTime, kT + 20) << "the 5 s of the third tick stay owed";
  // Opening again at once credits nothing more: a killed game is not paid twice.
  EXPECT_EQ(CreditTimeAway(c.balance, 18, 6480, c.lastTime, kT + 25, kTick, kMaxTime).balance, 36);
}

TEST(PassiveEarnings, AClockSetBackChangesNothing) {
  const PassiveCredit c = CreditTimeAway(40, 18, 6480, kT, kT - 5000, kTick, kMaxTime);
  EXPECT_EQ(c.balance, 40) << "never lower";
  EXPECT_EQ(c.lastTime, kT) << "the stamp stays, the set-back time is not paid later";
}

TEST(PassiveEarnings, AwayLongerThanMaxTimeCreditsExactlyTheCap) {
  const PassiveCredit c = CreditTimeAway(0, 18, 6480, kT, kT + 10 * kMaxTime, kTick, kMaxTime);
  EXPECT_EQ(c.balance, 6480);
  EXPECT_EQ(c.lastTime, kT + 10 * kMaxTime);
}

TEST(PassiveEarnings, ABalanceAtOrAboveTheCapStaysAsItIs) {
  EXPECT_EQ(CreditTimeAway(7000, 18, 6480, kT, kT + 100, kTick, kMaxTime).balance, 7000);
}

TEST(PassiveEarnings, HugeRatesDoNotOverflowTheStoredRange) {
  const int64_t perTick = int64_t{3'000'000'000};
  const int32_t cap = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(CreditTimeAway(5, perTick, cap, kT, kT + kMaxTime, kTick, kMaxTime).balance, cap);
}

TEST(PassiveEarnings, AFirstStampOrAZeroTickCreditsNothing) {
  EXPECT_EQ(CreditTimeAway(0, 18, 6480, 0, kT, kTick, kMaxTime).lastTime, kT);
  EXPECT_EQ(CreditTimeAway(0, 18, 6480, 0, kT, kTick, kMaxTime).balance, 0);
  EXPECT_EQ(CreditTimeAway(0, 18, 6480, kT, kT + 100, 0, kMaxTime).balance, 0);
}

}  // namespace
}  // namespace atelier::test
