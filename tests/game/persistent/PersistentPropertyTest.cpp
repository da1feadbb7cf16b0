/*
 * Checks the typed wrappers that each tie one key of the settings store to a value with a default.
 * A write goes straight to the store, while the first read loads the entry and caches it in that
 * wrapper. Two wrappers on one key therefore do not see each other's later changes, which is why
 * many checks build a new wrapper to look at the store again. Record values are stored as JSON
 * text, and a missing, empty or damaged entry falls back to the default.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/data/SettingsStore.h"
#include "game/persistent/PersistentBool.h"
#include "game/persistent/PersistentFloat.h"
#include "game/persistent/PersistentInt.h"
#include "game/persistent/PersistentObject.h"
#include "game/persistent/PersistentString.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using namespace Quillon::Core;
namespace Prefs = engine::PlayerPrefs;

namespace {
// The reflected field names below become the JSON member names, and their order is the order of
// the written text. Renaming or reordering them changes what the round trip test compares.
struct Wallet {
  std::string owner;
  int coins = 0;
  std::vector<int> history;
  ATELIER_RECORD(Wallet)
};
}  // namespace

ATELIER_REFLECT_RECORD(Wallet) {
  b.Field("owner", &Wallet::owner).Field("coins", &Wallet::coins).Field("history", &Wallet::history);
}

// Each key is read by two wrappers, without and with a default. Reading stores nothing the second
// one would pick up, so PersistentInt("a", 7) still gives 7 after the first gave 0.
TEST(PersistentProperty, MissingKeysGiveTheDefaultOfEachKind) {
  TestWorld w;
  EXPECT_EQ(PersistentInt("a").Value(), 0);
  EXPECT_EQ(PersistentInt("a", 7).Value(), 7);
  EXPECT_EQ(PersistentFloat("b").Value(), 0.0f);
  EXPECT_EQ(PersistentFloat("b", 1.5f).Value(), 1.5f);
  EXPECT_FALSE(PersistentBool("c").Value());
  EXPECT_TRUE(PersistentBool("c", true).Value());
  EXPECT_EQ(PersistentString("d").Value(), "");
  EXPECT_EQ(PersistentString("d", "Vestora").Value(), "Vestora");
  EXPECT_EQ(PersistentObject<Wallet>("e").Value(), nullptr);
}

// The store is reopened before the checks, so they see what was kept rather than what a wrapper
// cached. A bool has no entry kind of its own and is read back as the int 1.
TEST(PersistentProperty, WritesGoToTheStoreAtOnceInTheirEntryKind) {
  TestWorld w;
  PersistentInt("i").SetValue(42);
  PersistentFloat("f").SetValue(0.25f);
  PersistentBool("yes").SetValue(true);
  PersistentString("s").SetValue("hello");
  w.ReopenStore();
  EXPECT_EQ(Prefs::GetInt("i"), 42);
  EXPECT_EQ(Prefs::GetFloat("f"), 0.25f);
  EXPECT_EQ(Prefs::GetInt("yes"), 1);
  EXPECT_EQ(Prefs::GetString("s"), "hello");
}

TEST(PersistentProperty, ABoolWrittenFalseStoresZeroAndReadsFalseWhateverTheDefault) {
  TestWorld w;
  PersistentBool("sound", true).SetValue(false);
  // The fallback of -1 tells a stored 0 from a missing entry.
  EXPECT_EQ(Prefs::GetInt("sound", -1), 0);
  EXPECT_FALSE(PersistentBool("sound", true).Value());
}

// Both wrappers cache 0 before the write. Then first holds its own 5, second stays at 0, and the
// direct store write of 9 reaches only a wrapper made afterwards.
TEST(PersistentProperty, AWrapperThatHasReadKeepsItsValue) {
  TestWorld w;
  PersistentInt first("shared"), second("shared");
  EXPECT_EQ(first.Value(), 0);
  EXPECT_EQ(second.Value(), 0);
  first.SetValue(5);
  EXPECT_EQ(first.Value(), 5);
  EXPECT_EQ(second.Value(), 0);  // cached before the write
  Prefs::SetInt("shared", 9);
  EXPECT_EQ(first.Value(), 5);
  EXPECT_EQ(PersistentInt("shared").Value(), 9);
}

// SetValue does not count as a read, so the wrapper stays uninitialized and its first Value() goes
// to the store. There 11 has replaced the 8 it wrote itself.
TEST(PersistentProperty, AWriteBeforeAnyReadIsReloadedOnTheFirstRead) {
  TestWorld w;
  PersistentInt p("k", 3);
  EXPECT_FALSE(p.IsInitialized());
  p.SetValue(8);
  EXPECT_FALSE(p.IsInitialized());
  Prefs::SetInt("k", 11);  // someone else wrote in between: the first read sees it
  EXPECT_EQ(p.Value(), 11);
  EXPECT_TRUE(p.IsInitialized());
  PersistentString q("name");
  q.SetValue("Ada");
  EXPECT_EQ(q.Value(), "Ada");
}

// The default is handed out as the same shared pointer, not as a copy, so a change made through
// Value() shows in every holder of it.
TEST(PersistentObject, AMissingOrEmptyEntryGivesTheDefaultRecordItself) {
  TestWorld w;
  auto fallback = std::make_shared<Wallet>();
  fallback->coins = 10;
  PersistentObject<Wallet> wallet("wallet", fallback);
  EXPECT_EQ(wallet.Value(), fallback);
  wallet.Value()->coins = 99;  // changes the default, not the store
  EXPECT_FALSE(Prefs::HasKey("wallet"));
  Prefs::SetString("empty", "");
  EXPECT_EQ(PersistentObject<Wallet>("empty", fallback).Value(), fallback);
}

TEST(PersistentObject, RecordsRoundTripAsCompactJson) {
  TestWorld w;
  auto record = std::make_shared<Wallet>();
  record->owner = "Ada";
  record->coins = 3;
  record->history = {1, 2};
  PersistentObject<Wallet>("wallet").SetValue(record);
  EXPECT_EQ(Prefs::GetString("wallet"), R"({"owner":"Ada","coins":3,"history":[1,2]})");
  auto back = PersistentObject<Wallet>("wallet").Value();
  ASSERT_NE(back, nullptr);
  // The new wrapper parsed the text into a record of its own, so equal contents come with a
  // different pointer.
  EXPECT_NE(back, record);
  EXPECT_EQ(back->owner, "Ada");
  EXPECT_EQ(back->history, (std::vector<int>{1, 2}));
  // Missing members keep the record's own defaults.
  Prefs::SetString("partial", R"({"owner":"Bo"})");
  auto partial = PersistentObject<Wallet>("partial").Value();
  EXPECT_EQ(partial->owner, "Bo");
  EXPECT_EQ(partial->coins, 0);
  PersistentObject<Wallet>("wallet").SetValue(nullptr);
  // Writing null leaves an empty entry instead of removing the key; a removed key would have given
  // the fallback "x".
  EXPECT_EQ(Prefs::GetString("wallet", "x"), "");
}

TEST(PersistentObject, ADamagedEntryIsReportedAndGivesTheDefault) {
  TestWorld w;
  auto fallback = std::make_shared<Wallet>();
  Prefs::SetString("wallet", "{not json");
  EXPECT_EQ(PersistentObject<Wallet>("wallet", fallback).Value(), fallback);
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "Stored value \"wallet\" could not be read"));
}
