// The meta rooms in the whole program without a window, played by scripted taps by name: the
// menu's CITY button opens the current room over the level, its plus markers open the item
// popup, and bricks buy furniture that appears in the room. Variant 0 has no meta at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

struct MetaRun {
  ProgramResult result;
  std::string db;
  std::string analytics;
};

// A player of variant `variant` (forced on the device) with `bricks` bricks plays the script.
MetaRun Play(const TempDir& d, int variant, int bricks, const std::string& script, int frames, const std::string& ads = "complete",
             const std::string& clock = "") {
  MetaRun run;
  run.db = d.path + "/data/settings.db";
  std::filesystem::create_directories(d.path + "/data");
  EXPECT_TRUE(StoreInt(run.db, "DefaultAB", variant));
  // The menu's CITY button shows from the second level on, ROOMS from the fourth.
  EXPECT_TRUE(StoreInt(run.db, "LEVEL_ID", 3));
  if (bricks >= 0) {
    EXPECT_TRUE(StoreString(run.db, "Currency-bricks", R"({"Amount":)" + std::to_string(bricks) + R"(,"Id":"bricks"})"));
  }
  WriteFile(d.path + "/script.json", script);
  std::vector<std::string> args{"--headless", "--data", d.path + "/data", "--frames", std::to_string(frames), "--ads", ads,
                                "--script", d.path + "/script.json"};
  if (!clock.empty()) args.insert(args.end(), {"--clock", clock});
  run.result = RunAtelier(args);
  run.analytics = ReadFile(d.path + "/data/analytics.jsonl");
  return run;
}

// The meta's design events, in the order sent.
std::vector<std::string> MetaEvents(const std::string& analytics) {
  std::vector<std::string> out;
  const std::string marker = R"("path":"META:)";
  for (size_t at = analytics.find(marker); at != std::string::npos; at = analytics.find(marker, at + 1)) {
    const size_t begin = at + 8, end = analytics.find('"', begin);
    out.push_back(analytics.substr(begin, end - begin));
  }
  return out;
}

}  // namespace

TEST(MetaProgram, ANewPlayerBuysTheFirstItemWithTheStartingBricks) {
  TempDir d;
  // 100 bricks to start with; the rug costs 100.
  MetaRun run = Play(d, 1, -1, R"([{"t": 2.5, "tap": "MetaButton"}, {"t": 5.0, "tap": "ItemPlusRug"}, {"t": 6.0, "tap": "BuyButton"}])", 480);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_TRUE(Has(run.result.output, "Found an enabled MetaData object with ID: City")) << run.result.output;
  EXPECT_EQ(StoredString(run.db, "Currency-bricks").value_or(""), R"({"Amount":0,"Id":"bricks"})");
  EXPECT_EQ(StoredString(run.db, "MetaPersistenceData").value_or(""),
            R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["Rug"],"UnlockedItemsDecoration":[0],)"
            R"("RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})");
  EXPECT_EQ(MetaEvents(run.analytics), (std::vector<std::string>{"META:OPEN", "META:Atelier:UNLOCK:1"}));
  EXPECT_TRUE(Has(run.analytics, R"("index":1,"value":"CityMeta")")) << run.analytics;
}

TEST(MetaProgram, LayersAndTheRoomAdvanceThenTheNextRoomOpens) {
  TempDir d;
  // Layers of the atelier: rug, sofa, lamp | coffee table, plant, painting | bookshelf, armchair.
  std::string script = R"([{"t": 2.5, "tap": "MetaButton"})";
  float t = 5;
  for (const char* item : {"Rug", "Sofa", "Lamp", "CoffeeTable", "Plant", "Painting", "Bookshelf", "Armchair"}) {
    script += R"(, {"t": )" + std::to_string(t) + R"(, "tap": "ItemPlus)" + item + R"("}, {"t": )" + std::to_string(t + 0.5f) +
              R"(, "tap": "BuyButton"})";
    t += 1.5f;
  }
  script += R"(, {"t": )" + std::to_string(t + 1.5f) + R"(, "tap": "NextCityButton"}, {"t": )" + std::to_string(t + 5) +
            R"(, "tap": "ItemPlusRug"}, {"t": )" + std::to_string(t + 5.5f) + R"(, "tap": "BuyButton"}])";
  const int price = 100 + 150 + 150 + 200 + 200 + 250 + 300 + 300 + 150;  // the atelier, then the loft's rug
  MetaRun run = Play(d, 1, 5000, script, static_cast<int>((t + 7) * 60));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  const std::vector<std::string> expected{
      "META:OPEN",
      "META:Atelier:UNLOCK:1", "META:Atelier:UNLOCK:2", "META:Atelier:UNLOCK:3", "META:Atelier:LAYER:1",
      "META:Atelier:UNLOCK:4", "META:Atelier:UNLOCK:5", "META:Atelier:UNLOCK:6", "META:Atelier:LAYER:2",
      "META:Atelier:UNLOCK:7", "META:Atelier:UNLOCK:8", "META:Atelier:LAYER:3", "META:Atelier:COMPLETE",
      "META:Loft:UNLOCK:1"};
  EXPECT_EQ(MetaEvents(run.analytics), expected) << run.result.output;
  EXPECT_EQ(StoredString(run.db, "Currency-bricks").value_or(""), R"({"Amount":)" + std::to_string(5000 - price) + R"(,"Id":"bricks"})");
  const std::string record = StoredString(run.db, "MetaPersistenceData").value_or("");
  EXPECT_TRUE(Has(record, R"("CurrentLayer":0,"CurrentRoom":1,)")) << record;
  EXPECT_TRUE(Has(record, R"({"UnlockedItems":["Rug"],"UnlockedItemsDecoration":[0],"RoomdId":"Loft"}],"CurrentRoomId":"Loft","NextRoomId":"Loft"})"))
      << record;
}

TEST(MetaProgram, MissingBricksBuyNothingAndOpenTheOffer) {
  TempDir d;
  // 120 bricks: the rug (100) is bought, the sofa (150) is too dear and opens the offer instead.
  MetaRun run = Play(d, 1, 120, R"([{"t": 2.5, "tap": "MetaButton"}, {"t": 5.0, "tap": "ItemPlusRug"}, {"t": 6.0, "tap": "BuyButton"},
    {"t": 7.0, "tap": "ItemPlusSofa"}, {"t": 8.0, "tap": "BuyButton"}, {"t": 8.5, "tap": "OutOfBricks"}])", 600);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_EQ(StoredString(run.db, "Currency-bricks").value_or(""), R"({"Amount":20,"Id":"bricks"})");
  EXPECT_EQ(MetaEvents(run.analytics), (std::vector<std::string>{"META:OPEN", "META:Atelier:UNLOCK:1"}));
}

TEST(MetaProgram, BackReturnsToTheGameAndClosesTheMeta) {
  TempDir d;
  MetaRun run = Play(d, 1, -1, R"([{"t": 2.5, "tap": "MetaButton"}, {"t": 5.0, "tap": "ItemPlusRug"}, {"t": 6.0, "tap": "BuyButton"},
    {"t": 7.0, "tap": "BackButton"}, {"t": 8.0, "tap": "ShopButton"}])", 600);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_EQ(MetaEvents(run.analytics), (std::vector<std::string>{"META:OPEN", "META:Atelier:UNLOCK:1", "META:CLOSE"}));
  EXPECT_FALSE(Has(run.result.output, R"(tap "ShopButton": no active UI object)")) << "the menu is back: " << run.result.output;
}

TEST(MetaProgram, VariantZeroWritesNoMetaKeyAtAll) {
  TempDir d;
  MetaRun run = Play(d, 0, -1, R"([{"t": 2.5, "tap": "ShopButton"}])", 360);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_FALSE(Has(run.result.output, "MetaData")) << run.result.output;
  for (const std::string& key : StoredKeys(run.db)) {
    EXPECT_EQ(key.rfind("META", 0), std::string::npos) << key;
    EXPECT_NE(key, "MetaPersistenceData");
    EXPECT_EQ(key.rfind("Currency-", 0), std::string::npos) << key;
  }
  EXPECT_TRUE(MetaEvents(run.analytics).empty());
}

// Variant 2: the rug bought, its second colour picked and stored at once, then the locked third
// colour asked for with a video; the video decides whether the third colour is applied.
constexpr const char* kDecorate = R"([{"t": 2.5, "tap": "MetaButton"}, {"t": 5.0, "tap": "ItemPlusRug"}, {"t": 6.0, "tap": "BuyButton"},
  {"t": 7.0, "tap": "Colour1"}, {"t": 8.0, "tap": "VideoColourButton"}, {"t": 16.0, "tap": "ConfirmButton"}])";

std::string RugRecord(int decoration) {
  return R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["Rug"],"UnlockedItemsDecoration":[)" +
         std::to_string(decoration) + R"(],"RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})";
}

TEST(MetaProgram, ADecorationColourIsStoredAndTheLockedOneComesWithAWatchedVideo) {
  TempDir d;
  MetaRun run = Play(d, 2, -1, kDecorate, 1080, "complete");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_EQ(StoredString(run.db, "MetaPersistenceData").value_or(""), RugRecord(2)) << run.result.output;
  EXPECT_TRUE(Has(run.analytics, R"("index":1,"value":"CityMetaDecoration")"));
}

TEST(MetaProgram, ASkippedVideoLeavesTheChosenColour) {
  TempDir d;
  MetaRun run = Play(d, 2, -1, kDecorate, 1080, "skip");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_EQ(StoredString(run.db, "MetaPersistenceData").value_or(""), RugRecord(1)) << run.result.output;
}

TEST(MetaProgram, TheMenusRoomsButtonShowsTheGalleryLastRoomFirst) {
  TempDir d;
  MetaRun run = Play(d, 1, -1, R"([{"t": 2.5, "tap": "GalleryButton"}, {"t": 4.0, "tap": "Room2"}, {"t": 6.0, "tap": "ItemPlusRug"},
    {"t": 7.0, "tap": "BuyButton"}])", 540);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  // Room2 is the third entry: the first room, the current one, opened from the gallery.
  EXPECT_EQ(MetaEvents(run.analytics), (std::vector<std::string>{"META:OPEN", "META:Atelier:UNLOCK:1"}));
}

// Passive earnings by the wall clock across runs: the first run buys the rug (1 coin per 10 s tick,
// a cap of 360) and leaves the room about 7 s in; each later run opens the room again 2.5 s in.
constexpr const char* kBuyAndLeave = R"([{"t": 2.5, "tap": "MetaButton"}, {"t": 5.0, "tap": "ItemPlusRug"}, {"t": 6.0, "tap": "BuyButton"},
  {"t": 7.0, "tap": "BackButton"}])";
constexpr const char* kOpen = R"([{"t": 2.5, "tap": "MetaButton"}])";

struct ClockCase {
  const char* name;
  const char* secondRun;  // the clock of the second run; the first starts at 12:00:00
  int balance;            // "META_PASSIVE_EARNINGS_COLLECTABLE_CURRENCY" after it
};

class PassiveByTheClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PassiveByTheClock, CreditsTheWholeTicksAway) {
  TempDir d;
  MetaRun first = Play(d, 1, -1, kBuyAndLeave, 480, "complete", "2026-03-02T12:00:00Z");
  ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
  ASSERT_EQ(StoredInt(first.db, "META_PASSIVE_EARNINGS_COLLECTABLE_CURRENCY"), 0);
  MetaRun second = Play(d, 1, -1, kOpen, 240, "complete", GetParam().secondRun);
  ASSERT_EQ(second.result.exitCode, 0) << second.result.output;
  EXPECT_EQ(StoredInt(second.db, "META_PASSIVE_EARNINGS_COLLECTABLE_CURRENCY"), GetParam().balance);
}

INSTANTIATE_TEST_SUITE_P(
    MetaProgram, PassiveByTheClock,
    ::testing::Values(
        // Left at 12:00:07, back at 12:00:32.5: 25 s away, two ticks.
        ClockCase{"TwentyFiveSecondsAwayTwoTicks", "2026-03-02T12:00:30Z", 2},
        // The clock set back an hour: nothing.
        ClockCase{"TheClockSetBackNothing", "2026-03-02T11:00:00Z", 0},
        // A day away: exactly the cap, 1 × 3600 / 10.
        ClockCase{"ADayAwayTheCap", "2026-03-03T12:00:00Z", 360}),
    [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });
