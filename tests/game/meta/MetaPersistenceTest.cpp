// The meta progress store: the stored record's exact JSON, purchases with their notifications in
// order, cumulative layers (gaps passed over), rooms completed and the next room, and stored
// records that do not parse or no longer fit the configuration.
#include "game/meta/MetaPersistence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using namespace Quillon::Meta;
namespace Prefs = engine::PlayerPrefs;

// Two rooms: "Atelier" with layers of 3, 4 and 2 items, "Loft" with 2 items in layers 0 and 2
// (layer 1 is empty).
class MetaStore : public ::testing::Test {
 protected:
  // Item numbers run on across the layers of a room: A0 to A2 are in layer 0, A3 to A6 in layer 1,
  // A7 and A8 in layer 2. The rooms are referenced by address, so they must stay in place while
  // the configuration is used.
  MetaStore() {
    atelier.Id = "Atelier";
    atelier.Title = "Atelier";
    int n = 0;
    for (int layer : {0, 0, 0, 1, 1, 1, 1, 2, 2}) atelier.Items.emplace_back("A" + std::to_string(n++), layer, 100);
    loft.Id = "Loft";
    loft.Items.emplace_back("L0", 0, 50);
    loft.Items.emplace_back("L1", 2, 50);
    meta.Id = "Test";
    meta.Rooms = {engine::Ref<RoomMetaData>(&atelier), engine::Ref<RoomMetaData>(&loft)};
  }
  // Each call builds a new store over the same configuration and settings, which stands for
  // another launch of the game.
  std::unique_ptr<MetaPersistence> Open() { return std::make_unique<MetaPersistence>(&meta); }
  std::string Stored() const { return Prefs::GetString("MetaPersistenceData", ""); }

  // Buys and records every notification as text.
  void Buy(MetaPersistence& store, const std::string& id) {
    // Each notification becomes one line of text, such as "Atelier:UNLOCK:1", so a test can
    // compare their order and their numbers in one go.
    store.BuyItem(
        id, [this](const std::string& r, int32_t n) { events.push_back(r + ":UNLOCK:" + std::to_string(n)); },
        [this](const std::string& r, int32_t l) { events.push_back(r + ":LAYER:" + std::to_string(l)); },
        [this](const std::string& r) { events.push_back(r + ":COMPLETE"); });
  }

  // Members are built in this order: the world comes first so that settings and log exist for the
  // store, and the rooms come before the configuration that refers to them.
  TestWorld world;
  RoomMetaData atelier, loft;
  MetaData meta;
  std::vector<std::string> events;
};

TEST_F(MetaStore, AFreshPlayerStartsInTheFirstRoomAndNothingIsWritten) {
  auto store = Open();
  EXPECT_EQ(store->CurrentRoomId(), "Atelier");
  EXPECT_EQ(store->NextRoomId(), "Atelier");
  EXPECT_EQ(store->CurrentLayer(), 0);
  EXPECT_FLOAT_EQ(store->GetPercentageOfCompletedRoom(), 0.0f);
  // Opening a store on empty settings must not write, so a player who has bought nothing leaves no
  // record.
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(store->GetAllLockedItemsInCurrentLayer().size(), 3u);
}

TEST_F(MetaStore, APurchaseIsStoredAsCompactJsonInFieldOrder) {
  auto store = Open();
  Buy(*store, "A1");
  // The text is compared whole because saved games depend on it: the key RoomdId must keep this
  // spelling. The decoration list runs parallel to the item list, with 0 for a new purchase.
  EXPECT_EQ(Stored(),
            R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["A1"],"UnlockedItemsDecoration":[0],)"
            R"("RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})");
}

TEST_F(MetaStore, LayersAreCumulativeAndTheRoomCompletesAfterItsLastItem) {
  auto store = Open();
  // A layer is done when the number of purchases reaches the sum of the layer sizes so far: 3,
  // then 3 + 4 = 7, then 7 + 2 = 9. The ninth purchase raises three notifications in a fixed
  // order: unlock, layer, room.
  for (int i = 0; i < 9; ++i) Buy(*store, "A" + std::to_string(i));
  // Layer 0 at the 3rd purchase, layer 1 at the 7th, layer 2 and the room at the 9th.
  const std::vector<std::string> expected{
      "Atelier:UNLOCK:1", "Atelier:UNLOCK:2", "Atelier:UNLOCK:3", "Atelier:LAYER:1", "Atelier:UNLOCK:4",
      "Atelier:UNLOCK:5", "Atelier:UNLOCK:6", "Atelier:UNLOCK:7", "Atelier:LAYER:2", "Atelier:UNLOCK:8",
      "Atelier:UNLOCK:9", "Atelier:LAYER:3", "Atelier:COMPLETE"};
  EXPECT_EQ(events, expected);
  // Completing the room moves the index and the layer on at once, while the room id stays. The
  // finished room can so remain on show, with nothing left to buy, until PersistandeDataInit
  // switches to Loft and its single item in layer 0.
  EXPECT_EQ(store->CurrentLayer(), 0);
  EXPECT_EQ(store->CurrentRoomIndex(), 1);
  EXPECT_EQ(store->CurrentRoomId(), "Atelier") << "moves on only with PersistandeDataInit";
  EXPECT_EQ(store->NextRoomId(), "Loft");
  EXPECT_TRUE(store->GetAllLockedItemsInCurrentLayer().empty());
  store->PersistandeDataInit();
  EXPECT_EQ(store->CurrentRoomId(), "Loft");
  EXPECT_EQ(store->GetAllLockedItemsInCurrentLayer().size(), 1u);
}

TEST_F(MetaStore, AGapInLayerNumbersIsPassedOverSoTheRoomCanBeCompleted) {
  // The record starts the player in Loft directly. Its index and its ids name the same room, so it
  // fits the configuration.
  Prefs::SetString("MetaPersistenceData",
                   R"({"CurrentLayer":0,"CurrentRoom":1,"UnlockedRooms":[],"CurrentRoomId":"Loft","NextRoomId":"Loft"})");
  auto store = Open();
  Buy(*store, "L0");
  // Stopping at layer 1 would leave nothing to buy, and L1 in layer 2 could never be reached.
  EXPECT_EQ(store->CurrentLayer(), 2) << "layer 1 holds nothing";
  ASSERT_EQ(store->GetAllLockedItemsInCurrentLayer().size(), 1u);
  Buy(*store, "L1");
  EXPECT_EQ(events.back(), "Loft:COMPLETE");
  EXPECT_EQ(store->NextRoomId(), "Loft") << "the last room's next room is itself";
}

TEST_F(MetaStore, ASecondPurchaseOfTheSameItemRaisesAndChangesNothing) {
  auto store = Open();
  Buy(*store, "A0");
  const std::string before = Stored();
  // The first purchase raised a notification of its own, which is cleared so that the check below
  // sees just the second attempt.
  events.clear();
  Buy(*store, "A0");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Stored(), before);
}

TEST_F(MetaStore, AnUnknownItemIsReportedAndChangesNothing) {
  auto store = Open();
  Buy(*store, "Nope");
  EXPECT_TRUE(events.empty());
  // The message names both the item and the room searched, as an id may belong to another room.
  EXPECT_TRUE(world.log().Has("ITEM: Nope NOT FOUND IN ROOM: Atelier"));
}

TEST_F(MetaStore, DecorationsAreStoredPerBoughtItem) {
  auto store = Open();
  EXPECT_EQ(store->GetDecorationItem("A0"), 0);
  store->SetDecorationItem("A0", 2);
  EXPECT_EQ(store->GetDecorationItem("A0"), 0) << "not bought: nothing changes";
  Buy(*store, "A0");
  store->SetDecorationItem("A0", 2);
  EXPECT_EQ(store->GetDecorationItem("A0"), 2);
  // A second store reads the value back from the settings, so the decoration was saved and not
  // merely held in memory.
  EXPECT_EQ(Open()->GetDecorationItem("A0"), 2);
}

// One stored record and what becomes of it. The name ends up in the test's name, so it must be
// unique and made of letters and digits.
struct DamagedCase {
  const char* name;
  const char* stored;
  const char* expected;  // the record used and saved
};

class DamagedRecord : public MetaStore, public ::testing::WithParamInterface<DamagedCase> {};

// The repaired record must be in memory and in the settings alike, and the damaged text must
// survive unchanged under a key of its own.
TEST_P(DamagedRecord, IsLoggedKeptAsideAndRepaired) {
  Prefs::SetString("MetaPersistenceData", GetParam().stored);
  auto store = Open();
  EXPECT_EQ(engine::JsonUtility::ToJson(store->data()), GetParam().expected);
  EXPECT_EQ(Stored(), GetParam().expected);
  EXPECT_EQ(Prefs::GetString("MetaPersistenceDataDamaged", ""), GetParam().stored);
  EXPECT_TRUE(world.log().Has("MetaPersistenceData: "));
}

// The record of a new player, expected where nothing of the stored one can be used.
constexpr const char* kFresh = R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})";

// The first two texts cannot be read as a record, and the third names a room that the
// configuration lacks, so all three start afresh. In the last two the purchases are kept and just
// the decorations are mended: two items with an empty list get [0,0], and the index 7 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    MetaStore, DamagedRecord,
    ::testing::Values(
        DamagedCase{"NotJson", "{\"CurrentLayer\":", kFresh},
        DamagedCase{"WrongKind", R"({"CurrentLayer":"one"})", kFresh},
        DamagedCase{"RoomGone",
                    R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["X"],"UnlockedItemsDecoration":[0],"RoomdId":"Gone"}],"CurrentRoomId":"Gone","NextRoomId":"Gone"})",
                    kFresh},
        DamagedCase{"ShortDecorations",
                    R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["A0","A1"],"UnlockedItemsDecoration":[],"RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})",
                    R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["A0","A1"],"UnlockedItemsDecoration":[0,0],"RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})"},
        DamagedCase{"IndexBeyondColours",
                    R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["A0"],"UnlockedItemsDecoration":[7],"RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})",
                    R"({"CurrentLayer":0,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["A0"],"UnlockedItemsDecoration":[0],"RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"})"}),
    [](const ::testing::TestParamInfo<DamagedCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace atelier::test
