/*
 * Checks the settings store by writing values, reopening it and reading them back, so that results
 * come from the file and not just from the open object. Where the stored form matters, a separate
 * sqlite3 connection or the raw bytes of the file are examined instead. Damaged files are built by
 * small maker functions that feed one parameterised test, which follows the file as it is moved
 * aside and replaced by an empty store. The last tests go through the static PlayerPrefs calls,
 * which depend on which engine is current and whether it has a store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::ReadFile;
using atelier::test::WriteFile;
using atelier::test::TestWorld;
namespace fs = std::filesystem;

namespace {

// Rows of the prefs table read with plain sqlite3, as an outside tool sees them.
struct RawRow {
  std::string kind;
  int type;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT
};
// Fills the row and returns true only when the key exists. If the table cannot be read the answer
// is also false, and the row is left as the caller had it.
bool RawLookup(const std::string& file, const std::string& key, RawRow* row) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
    // The length is passed explicitly, so an empty key or one with a NUL byte inside is bound
    // whole.
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      found = true;
      // Copied into a string because SQLite frees this text when the statement is finalized.
      row->kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      // The type is asked for before anything reads this column as text or number, since SQLite
      // does not define the answer after a conversion.
      row->type = sqlite3_column_type(st, 1);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return found;
}

}  // namespace

TEST(SettingsStore, KindsDefaultsAndOverwrite) {
  TestWorld world;
  SettingsStore& s = world.store();
  // An absent key gives the caller's default, or 0 when none is passed, and reading it must not
  // create it.
  EXPECT_EQ(s.GetInt("Currency"), 0);
  EXPECT_EQ(s.GetInt("Haptics", 1), 1);
  EXPECT_EQ(s.GetFloat("last_cam_zoom", 0.5f), 0.5f);
  EXPECT_EQ(s.GetString("Nickname", "Vestora"), "Vestora");
  EXPECT_FALSE(s.HasKey("Currency"));

  s.SetInt("Currency", 250);
  // 0.1f has no exact binary form, but widening a float to SQLite's double and narrowing it again
  // loses nothing, so exact comparison is right here and after the reopen.
  s.SetFloat("last_cam_zoom", 0.1f);
  s.SetString("Nickname", "Zenalu");
  EXPECT_TRUE(s.HasKey("Currency"));
  EXPECT_EQ(s.GetInt("Currency"), 250);
  EXPECT_EQ(s.GetFloat("last_cam_zoom"), 0.1f);
  EXPECT_EQ(s.GetString("Nickname"), "Zenalu");

  s.SetInt("Currency", -7);
  EXPECT_EQ(s.GetInt("Currency"), -7);
  // Overwriting with another kind changes the kind.
  s.SetString("Currency", "lots");
  // The earlier -7 must not shine through: the row now holds a string, so an int read gives its
  // default of 42.
  EXPECT_EQ(s.GetInt("Currency", 42), 42);
  EXPECT_EQ(s.GetString("Currency"), "lots");

  // The limits of each type, to catch a column or conversion too narrow for them. The smallest
  // float is subnormal, yet an ordinary value as a double.
  s.SetInt("min", std::numeric_limits<int32_t>::min());
  s.SetInt("max", std::numeric_limits<int32_t>::max());
  s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  s.SetFloat("huge", -std::numeric_limits<float>::max());
  s.SetString("empty", "");
  s.SetString("long", std::string(100000, 'x'));
  world.ReopenStore();
  SettingsStore& r = world.store();
  EXPECT_EQ(r.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(r.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(r.GetFloat("huge"), -std::numeric_limits<float>::max());
  EXPECT_TRUE(r.HasKey("empty"));
  // An empty string is a stored value and not a missing one, so the default must not replace it.
  EXPECT_EQ(r.GetString("empty", "default"), "");
  EXPECT_EQ(r.GetString("long").size(), 100000u);
  EXPECT_EQ(r.GetString("Currency"), "lots");
  EXPECT_EQ(r.GetFloat("last_cam_zoom"), 0.1f);
  EXPECT_FALSE(world.log().Has(LogLevel::Error, "settings store"));
}

TEST(SettingsStore, KindMismatchGivesTheDefault) {
  TestWorld world;
  SettingsStore& s = world.store();
  s.SetInt("i", 12);
  s.SetFloat("f", 2.5f);
  s.SetString("s", "12");
  struct Case {
    const char* key;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // Every read with the wrong kind gives the caller's default (-1, -1.5, "d").
  const Case cases[] = {{"i", 12, -1.5f, "d"}, {"f", -1, 2.5f, "d"}, {"s", -1, -1.5f, "12"}, {"none", -1, -1.5f, "d"}};
  // Each key is read in all three ways, and only the matching one gives the stored value. The
  // string "12" is not parsed by the int read: the kind column says string, so the result is -1.
  // The key "none" was never written and falls back three times.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(s.GetFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(s.GetString(c.key, "d"), c.asString);
  }
  // The kinds are visible to outside tools, with a value of the matching SQLite type.
  RawRow row;
  // The lookup runs on its own connection while the store is still open, so it also shows that
  // each write was committed without a call to Save.
  ASSERT_TRUE(RawLookup(world.Path("settings.db"), "i", &row));
  EXPECT_EQ(row.kind, "int");
  EXPECT_EQ(row.type, SQLITE_INTEGER);
  ASSERT_TRUE(RawLookup(world.Path("settings.db"), "f", &row));
  EXPECT_EQ(row.kind, "float");
  EXPECT_EQ(row.type, SQLITE_FLOAT);
  ASSERT_TRUE(RawLookup(world.Path("settings.db"), "s", &row));
  EXPECT_EQ(row.kind, "string");
  EXPECT_EQ(row.type, SQLITE_TEXT);
}

TEST(SettingsStore, DeleteKeyDeleteAllAndKeys) {
  TestWorld world;
  SettingsStore& s = world.store();
  s.SetInt("b", 1);
  s.SetFloat("a", 1);
  s.SetString("c", "x");
  // Written as b, a, c but listed as a, b, c: the keys come back sorted, not in the order of
  // insertion.
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "b", "c"}));
  s.DeleteKey("b");
  // Deleting a key that does not exist has no effect on the others, as the list after the reopen
  // shows.
  s.DeleteKey("never-there");
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetInt("b", 9), 9);
  EXPECT_TRUE(s.HasKey("a"));
  world.ReopenStore();
  EXPECT_EQ(world.store().Keys(), (std::vector<std::string>{"a", "c"}));
  world.store().DeleteAll();
  EXPECT_TRUE(world.store().Keys().empty());
  world.ReopenStore();
  EXPECT_TRUE(world.store().Keys().empty());
  // Deleting everything must leave a working table behind, so a new write and read follow.
  world.store().SetInt("after", 3);
  EXPECT_EQ(world.store().GetInt("after"), 3);
}

TEST(SettingsStore, KeysAndValuesAreStoredVerbatim) {
  TestWorld world;
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "'; DROP TABLE prefs; --",
      "x') ON CONFLICT DO NOTHING; DELETE FROM prefs; --",
      "%_*?",
      "  spaces  ",
      "",
      "ключ 🎀",
      std::string("nul\0inside", 10),
      "InstagramPost0",
  };
  // Each key is used twice, once as it is for a string and once with "#n" added for an int. The
  // string repeats its key, so a value that landed under the wrong key would be noticed.
  for (size_t i = 0; i < keys.size(); ++i) {
    world.store().SetString(keys[i], keys[i] + "|" + std::to_string(i));
    world.store().SetInt(keys[i] + "#n", int(i));
  }
  world.ReopenStore();
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(world.store().GetString(keys[i]), keys[i] + "|" + std::to_string(i));
    EXPECT_EQ(world.store().GetInt(keys[i] + "#n", -1), int(i));
  }
  // Ten keys used twice make 20 rows. If keys were cut at a NUL byte, "nul\0inside" and its "#n"
  // twin would both shrink to "nul" and the count would be lower.
  EXPECT_EQ(world.store().Keys().size(), keys.size() * 2);
  RawRow row;
  // Finding this row from outside shows that its text was stored as a key and never run as SQL,
  // since the table is still there.
  EXPECT_TRUE(RawLookup(world.Path("settings.db"), "'; DROP TABLE prefs; --", &row));
  EXPECT_EQ(row.kind, "string");
}

TEST(SettingsStore, NotANumberIsRefusedAndTheOldValueKept) {
  TestWorld world;
  world.store().SetFloat("ratio", 0.75f);
  world.store().SetFloat("ratio", std::nanf(""));
  // The error has to name the key, and the refused write must leave 0.75 in place instead of
  // clearing the row.
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "'ratio'"));
  EXPECT_EQ(world.store().GetFloat("ratio"), 0.75f);
  // Infinities are real values.
  world.store().SetFloat("inf", std::numeric_limits<float>::infinity());
  world.ReopenStore();
  EXPECT_EQ(world.store().GetFloat("inf"), std::numeric_limits<float>::infinity());
}

TEST(SettingsStore, SaveCheckpointsTheJournalIntoTheDatabase) {
  TestWorld world;
  const std::string db = world.Path("settings.db");
  std::string mode;
  {
    // The journal mode is recorded in the database file, so a second connection can ask for it. It
    // is closed again before the writes below start.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(raw);
  }
  EXPECT_EQ(mode, "wal");
  for (int i = 0; i < 50; ++i) world.store().SetInt("LevelScore" + std::to_string(i), i % 4);
  // These are the bytes of the main file alone, without the WAL beside it. SQLite stores text
  // unencoded, so a key that had already arrived could be found by a plain search.
  const std::string before = ReadFile(db);
  EXPECT_EQ(before.find("LevelScore49"), std::string::npos);
  // The writes sit in the WAL until the checkpoint copies them into the database itself.
  world.store().Save();
  EXPECT_NE(ReadFile(db), before);
  EXPECT_NE(ReadFile(db).find("LevelScore49"), std::string::npos);
  EXPECT_FALSE(world.log().Has(LogLevel::Error, "settings store"));
}

// ---------------------------------------------------------------- bad files

namespace {

// One way to spoil a settings file. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; make receives the path at which the file has to appear.
struct BadFile {
  const char* name;
  void (*make)(const std::string& file);
};

// The byte pattern is the same on each run: it starts with 7, 138, 13, which is not the header of
// an SQLite database. The bogus journal is there to check that a "-wal" file moves along with its
// database.
void MakeGarbage(const std::string& file) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += char((i * 131 + 7) & 0xff);
  WriteFile(file, bytes);
  WriteFile(file + "-wal", "not a journal either");
}

void MakeTruncated(const std::string& file) {
  {
    // The inner block closes the store, which folds the journal back before the file is cut. Some
    // 3000 rows of 60 characters spread over many pages, so half the file keeps a valid header but
    // lacks pages that it refers to.
    auto store = SettingsStore::Open(file);
    for (int i = 0; i < 3000; ++i)
      store->SetString("InstagramPost" + std::to_string(i), std::string(60, char('a' + i % 26)));
  }
  ASSERT_FALSE(fs::exists(file + "-wal"));  // closed cleanly: everything is in the main file
  fs::resize_file(file, fs::file_size(file) / 2);
}

// A healthy SQLite database that has no prefs table at all, so only a look at its schema can tell
// that it is not a settings file.
void MakeOtherSchema(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
}

// Here the prefs table exists but lacks the kind column, so checking for the table's name alone
// would not be enough.
void MakeWrongColumns(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('Currency', '5')", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

class SettingsStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SettingsStoreBadFile, IsMovedAsideAndAFreshStoreStarts) {
  TestWorld world;
  const std::string dir = world.Path("player");
  fs::create_directories(dir);
  const std::string file = dir + "/settings.db";
  GetParam().make(file);
  // Both files are read before the store opens them, because afterwards this path holds the fresh
  // database. Of the four cases, only Garbage leaves a journal.
  const std::string original = ReadFile(file);
  const bool hadWal = fs::exists(file + "-wal");
  const std::string originalWal = hadWal ? ReadFile(file + "-wal") : "";
  world.log().Clear();

  auto store = SettingsStore::Open(file);
  const std::string moved = store->movedAsidePath();
  ASSERT_FALSE(moved.empty());
  // The new name is the old one plus a UTC stamp in the form of eight digits, T, six digits and Z.
  EXPECT_TRUE(std::regex_match(moved, std::regex(".*/settings\\.db\\.corrupt-\\d{8}T\\d{6}Z"))) << moved;
  EXPECT_EQ(ReadFile(moved), original);  // the player's file is kept as it was
  if (hadWal) {
    EXPECT_EQ(ReadFile(moved + "-wal"), originalWal);
  }
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "'" + file + "'")) << world.log().Dump();
  EXPECT_TRUE(world.log().Has(LogLevel::Error, moved));

  // The fresh store is empty and works across a reopen.
  EXPECT_TRUE(store->Keys().empty());
  store->SetInt("Currency", 30);
  // The first store is closed before the second opens the same file. The second open must find
  // nothing to move, which shows that the replacement is a valid settings file.
  store.reset();
  store = SettingsStore::Open(file);
  EXPECT_TRUE(store->movedAsidePath().empty());
  EXPECT_EQ(store->GetInt("Currency"), 30);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreBadFile,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage}, BadFile{"Truncated", MakeTruncated},
                                           BadFile{"OtherSchema", MakeOtherSchema},
                                           BadFile{"WrongColumns", MakeWrongColumns}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsStore, ASecondBadFileNeverReplacesTheFirst) {
  TestWorld world;
  const std::string file = world.Path("twice.db");
  WriteFile(file, std::string(4096, 'A'));
  // The temporary store is gone at the end of this statement, so the file is closed before the
  // next line overwrites it; the path is kept as a copy.
  std::string first = SettingsStore::Open(file)->movedAsidePath();
  WriteFile(file, std::string(4096, 'B'));
  std::string second = SettingsStore::Open(file)->movedAsidePath();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The stamp counts in whole seconds and both opens can fall within the same one, so the stamp
  // alone cannot keep the names apart. The byte checks confirm that neither file replaced the
  // other.
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadFile(first), std::string(4096, 'A'));
  EXPECT_EQ(ReadFile(second), std::string(4096, 'B'));
}

TEST(SettingsStore, AnUnusablePlaceKeepsTheSettingsInMemory) {
  TestWorld world;
  const std::string file = world.Path("no/such/dir/settings.db");
  auto store = SettingsStore::Open(file);
  EXPECT_TRUE(world.log().Has(LogLevel::Error, file));
  // Nothing existed at this path, so nothing is moved aside. Reads, writes and Save go on working
  // in memory, and the missing folders are not created.
  EXPECT_TRUE(store->movedAsidePath().empty());
  store->SetInt("Currency", 5);
  store->SetString("Nickname", "Zenalu");
  store->Save();
  EXPECT_EQ(store->GetInt("Currency"), 5);
  EXPECT_EQ(store->GetString("Nickname"), "Zenalu");
  EXPECT_FALSE(fs::exists(file));
}

// ---------------------------------------------------------------- PlayerPrefs

TEST(PlayerPrefs, ReachesTheStoreOfTheCurrentEngine) {
  TestWorld world;
  ASSERT_EQ(PlayerPrefs::GetStore(), &world.store());
  PlayerPrefs::SetInt("LEVEL_ID", 4);
  PlayerPrefs::SetFloat("last_cam_zoom", 0.25f);
  PlayerPrefs::SetString("Nickname", "Zenalu");
  PlayerPrefs::Save();
  EXPECT_TRUE(PlayerPrefs::HasKey("LEVEL_ID"));
  // The static calls have to reach the store that is open now, so the reads below come from the
  // reopened file.
  world.ReopenStore();
  EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_ID"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("last_cam_zoom"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("Nickname"), "Zenalu");
  PlayerPrefs::DeleteKey("LEVEL_ID");
  EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL_ID"));
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(world.store().Keys().empty());

  {
    // Another engine made current has a store of its own (none here).
    Engine inner;
    // The inner engine is current but has no store, so reads give their defaults and do not fall
    // through to the outer engine's store. Once it is destroyed, the outer engine is current
    // again.
    EXPECT_EQ(PlayerPrefs::GetStore(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("Haptics", 1), 1);
  }
  EXPECT_EQ(PlayerPrefs::GetStore(), &world.store());
}

TEST(PlayerPrefs, WithoutAStoreReadsGiveDefaultsAndWritesAreDropped) {
  LogCapture log;
  const bool echo = Log::Echo();
  Log::SetEcho(false);
  // The test relies on there being no engine at all, a different case from an engine without a
  // store.
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  ASSERT_EQ(PlayerPrefs::GetStore(), nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetString("Nickname", "Vestora"), "Vestora");
  EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
  PlayerPrefs::SetInt("Currency", 10);
  // The dropped write is not silent: the error names the key. The read after it still gives the
  // default 3, so the 10 was not kept anywhere.
  EXPECT_TRUE(log.Has(LogLevel::Error, "'Currency' dropped"));
  EXPECT_EQ(PlayerPrefs::GetInt("Currency", 3), 3);
  // The echo setting is static and outlives this test, so the saved value is put back for the
  // tests that follow.
  Log::SetEcho(echo);
}
