// The shop of the whole program without a window, played by scripted taps on its buttons by name:
// coins buy an item, a video unlocks one the player cannot pay for, and --ads decides whether the
// video pays.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

// Opens the shop on the hats, picks a hat the welcome gift (200) cannot pay for (1500), asks its
// free video, then buys earrings the gift can pay for (150) on the jewellery tab.
constexpr const char* kVideoThenCoins = R"([
  {"t": 1.5, "tap": "AvatarDone"},
  {"t": 2.0, "tap": "ShopButton"},
  {"t": 3.0, "tap": "TabHats"},
  {"t": 4.0, "tap": "HatNoir"},
  {"t": 5.0, "tap": "VideoBuy"},
  {"t": 13.0, "tap": "TabJewellery"},
  {"t": 14.0, "tap": "EarringsSilver"},
  {"t": 15.0, "tap": "Buy"}
])";

struct ShopRun {
  ProgramResult result;
  std::string db;
};

ShopRun PlayShop(const TempDir& d, const std::string& policy) {
  WriteFile(d.path + "/shop.json", kVideoThenCoins);
  ShopRun run;
  run.db = d.path + "/data/settings.db";
  run.result = RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "1020", "--ads", policy, "--script",
                           d.path + "/shop.json"});
  return run;
}

}  // namespace

TEST(ShopProgram, CoinsBuyAndACompletedVideoUnlocksWhatTheCoinsCannot) {
  TempDir d;
  ShopRun run = PlayShop(d, "complete");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_EQ(StoredInt(run.db, "HatNoir_unlocked"), 1) << run.result.output;
  EXPECT_EQ(StoredInt(run.db, "shop_buying_RV_cout"), 1);
  EXPECT_EQ(StoredInt(run.db, "EarringsSilver_unlocked"), 1) << run.result.output;
  EXPECT_EQ(StoredInt(run.db, "shop_buying_currency_cout"), 1);
  EXPECT_EQ(StoredInt(run.db, "Currency"), 200 - 150) << "the video costs nothing, the earrings 150";
  const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
  EXPECT_NE(analytics.find(R"("event":"resource","flow":"sink","currency":"Currency","amount":150,"itemType":"Jewel","itemId":"EarringsSilver")"),
            std::string::npos)
      << analytics;
}

TEST(ShopProgram, ASkippedVideoUnlocksNothingAndTheShopStillBuys) {
  TempDir d;
  ShopRun run = PlayShop(d, "skip");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  constexpr int kNeverWritten = -1;
  EXPECT_EQ(StoredInt(run.db, "HatNoir_unlocked"), kNeverWritten);
  EXPECT_EQ(StoredInt(run.db, "shop_buying_RV_cout"), kNeverWritten);
  EXPECT_EQ(StoredInt(run.db, "EarringsSilver_unlocked"), 1) << run.result.output;
  EXPECT_EQ(StoredInt(run.db, "Currency"), 50);
}

TEST(ShopProgram, WithoutVideosTheVideoButtonWaitsAndUnlocksNothing) {
  TempDir d;
  WriteFile(d.path + "/shop.json", R"([
    {"t": 1.5, "tap": "AvatarDone"},
    {"t": 2.0, "tap": "ShopButton"},
    {"t": 3.0, "tap": "TabHats"},
    {"t": 4.0, "tap": "HatNoir"},
    {"t": 5.0, "tap": "VideoBuy"}
  ])");
  ProgramResult r = RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "480", "--ads", "unavailable",
                                "--script", d.path + "/shop.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredInt(d.path + "/data/settings.db", "HatNoir_unlocked"), -1) << "never written";
  EXPECT_EQ(StoredInt(d.path + "/data/settings.db", "Currency"), 200);
}
