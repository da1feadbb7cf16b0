// The settings store when things go wrong around it: transactions that must keep all of their
// writes or none, files and folders that can only be read, values of the wrong kind, and the write
// report that outside checks (tools/soak) rely on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/SettingsStore.h"
#include "tests/support/Places.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::LockableDir;
using atelier::test::ReadFile;
using atelier::test::ReadOnlyFile;
using atelier::test::TestWorld;
namespace fs = std::filesystem;

namespace {

// Values as a second connection sees them (another process, or the file after a crash).
std::map<std::string, std::string> OutsideView(const std::string& file) {
  // Each entry joins kind and value with a colon, so an int row holding 200 reads "int:200" and
  // one comparison covers both columns. Only committed rows can show up here. If the table cannot
  // be read, the statement stays null and the map comes back empty.
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind || ':' || value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Works through a connection of its own and creates the file when it is absent. No transaction is
// opened here, so each plain statement commits by itself and its rows are in the file once the
// connection is closed.
void Exec(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A store with a little progress in it, closed cleanly.
void MakeProgress(const std::string& file) {
  // The store is destroyed when this function returns, so the file is closed before a caller locks
  // it or compares its bytes. The read-only tests expect exactly these values back.
  auto store = SettingsStore::Open(file);
  store->SetInt("Currency", 740);
  store->SetInt("LEVEL_ID", 3);
  store->SetFloat("last_cam_zoom", 0.5f);
  store->SetString("Nickname", "Zenalu");
}

}  // namespace

// ---------------------------------------------------------------- transactions

TEST(SettingsStoreTransaction, NothingIsVisibleOutsideUntilTheWholeTransactionIsCommitted) {
  TestWorld world;
  const std::string file = world.Path("settings.db");
  // Committed before the transaction starts, so that the outside view has an old value to show:
  // "int:0" rather than an empty map.
  world.store().SetInt("Currency", 0);
  std::map<std::string, std::string> during;
  world.store().Transaction([&] {
    world.store().SetInt("FirstLoad", 1);
    world.store().SetInt("Currency", 200);
    // Inside, the store reads its own writes; a crash here would leave the file as outside sees it.
    EXPECT_EQ(world.store().GetInt("Currency"), 200);
    // Taken after both writes but before the commit. In WAL mode a reader gets the last committed
    // state without waiting for the writer, so this returns while the transaction is still open.
    during = OutsideView(file);
  });
  // Neither write may have leaked: Currency still has its old value and FirstLoad has no row. The
  // next check sees both of them appear with the commit.
  EXPECT_EQ(during, (std::map<std::string, std::string>{{"Currency", "int:0"}}));
  EXPECT_EQ(OutsideView(file), (std::map<std::string, std::string>{{"Currency", "int:200"}, {"FirstLoad", "int:1"}}));
}

TEST(SettingsStoreTransaction, AFailedWriteKeepsNoneOfItsWritesAndANestedOneJoins) {
  TestWorld world;
  SettingsStore& s = world.store();
  s.SetInt("Currency", 5);
  s.Transaction([&] {
    s.SetInt("Currency", 205);
    // This inner call has already returned when the later write fails, yet its write must go too:
    // it joins the outer transaction instead of committing on its own.
    s.Transaction([&] { s.SetInt("FirstLoad", 1); });
    s.SetFloat("ratio", std::nanf(""));  // refused by the table: the whole transaction goes
  });
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "none of its writes was kept")) << world.log().Dump();
  // The open store has to fall back as well, to 5 and not 205. The same two checks after the
  // reopen show that the file agrees with it.
  EXPECT_EQ(s.GetInt("Currency"), 5);
  EXPECT_FALSE(s.HasKey("FirstLoad"));
  world.ReopenStore();
  EXPECT_EQ(world.store().GetInt("Currency"), 5);
  EXPECT_FALSE(world.store().HasKey("FirstLoad"));

  // Without a failure the nested writes are committed with the outer ones.
  world.store().Transaction([&] {
    world.store().SetInt("Currency", 205);
    world.store().Transaction([&] { world.store().SetInt("FirstLoad", 1); });
  });
  // Reopening makes the values come from the file, so this proves that the outer commit carried
  // the nested write along.
  world.ReopenStore();
  EXPECT_EQ(world.store().GetInt("Currency"), 205);
  EXPECT_EQ(world.store().GetInt("FirstLoad"), 1);
}

// ---------------------------------------------------------------- write report

TEST(SettingsStoreWriteReport, EveryWriteIsReportedPendingThenCommitted) {
  TestWorld world;
  SettingsStore& s = world.store();
  s.SetInt("before", 1);  // not reported: the report is off
  s.SetWriteReport(true);
  s.SetInt("Currency", 200);
  s.SetFloat("last_cam_zoom", 0.25f);
  // Quotes, a line break and a non-ASCII letter have to survive the trip through JSON. The report
  // must also stay within one log entry, because the loop below parses the rest of a single entry
  // as one document.
  s.SetString("Nickname", "Zé \"Z\"\n");
  s.DeleteKey("before");
  s.Transaction([&] {
    s.SetInt("FirstLoad", 1);
    s.SetInt("Currency", 400);
  });
  s.DeleteAll();

  // Filled in log order with the tag beside the parsed report, so the final comparison covers the
  // sequence as well as the contents.
  std::vector<std::pair<std::string, nlohmann::json>> seen;
  for (const auto& line : world.log().lines())
    for (const char* tag : {"pending", "committed"}) {
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test; other log entries are skipped. What follows the prefix must be valid JSON, or the
      // parse throws and the test fails.
      std::string prefix = std::string("settings store write ") + tag + ": ";
      if (line.text.rfind(prefix, 0) == 0) seen.emplace_back(tag, nlohmann::json::parse(line.text.substr(prefix.size())));
    }
  using J = nlohmann::json;
  // A single write gives pending and then committed, while the two writes of the transaction give
  // pending, pending, committed, committed. The value 0.25 has an exact binary form, so it
  // compares equal after going from float to JSON text and back.
  const std::vector<std::pair<std::string, J>> expected = {
      {"pending", {{"op", "set"}, {"key", "Currency"}, {"kind", "int"}, {"value", 200}}},
      {"committed", {{"op", "set"}, {"key", "Currency"}, {"kind", "int"}, {"value", 200}}},
      {"pending", {{"op", "set"}, {"key", "last_cam_zoom"}, {"kind", "float"}, {"value", 0.25}}},
      {"committed", {{"op", "set"}, {"key", "last_cam_zoom"}, {"kind", "float"}, {"value", 0.25}}},
      {"pending", {{"op", "set"}, {"key", "Nickname"}, {"kind", "string"}, {"value", "Zé \"Z\"\n"}}},
      {"committed", {{"op", "set"}, {"key", "Nickname"}, {"kind", "string"}, {"value", "Zé \"Z\"\n"}}},
      {"pending", {{"op", "delete"}, {"key", "before"}}},
      {"committed", {{"op", "delete"}, {"key", "before"}}},
      // A transaction's writes are committed together, after the last of them is pending.
      {"pending", {{"op", "set"}, {"key", "FirstLoad"}, {"kind", "int"}, {"value", 1}}},
      {"pending", {{"op", "set"}, {"key", "Currency"}, {"kind", "int"}, {"value", 400}}},
      {"committed", {{"op", "set"}, {"key", "FirstLoad"}, {"kind", "int"}, {"value", 1}}},
      {"committed", {{"op", "set"}, {"key", "Currency"}, {"kind", "int"}, {"value", 400}}},
      {"pending", {{"op", "deleteAll"}}},
      {"committed", {{"op", "deleteAll"}}},
  };
  EXPECT_EQ(seen, expected) << world.log().Dump();
}

// ---------------------------------------------------------------- wrong kinds

TEST(SettingsStoreKinds, AValueOfAnotherKindIsLoggedOnceWithItsKeyBeforeTheDefault) {
  TestWorld world;
  const std::string file = world.Path("settings.db");
  // As a hand edit or another tool could leave them.
  Exec(file,
       "INSERT INTO prefs VALUES('Currency', 'string', 'abc');"
       "INSERT INTO prefs VALUES('LEVEL_ID', 'int', 'seven');"
       "INSERT INTO prefs VALUES('Highscore', 'int', 8589934592);"
       "INSERT INTO prefs VALUES('last_cam_zoom', 'float', x'00');"
       "INSERT INTO prefs VALUES('Nickname', 'string', 12);");
  // The rows were inserted through another connection, so the store is reopened before it reads
  // them. Currency is a sound string row that will be read as an int. LEVEL_ID, last_cam_zoom and
  // Nickname hold values that do not fit their own kind. Highscore does hold an integer, but
  // 8589934592 is 2^33, above the 32-bit limit of 2147483647.
  world.ReopenStore();
  SettingsStore& s = world.store();
  // The read function calls the getter that fits the case and checks that the default comes back;
  // logged is the part of the error that must name the key, the reason and that same default.
  struct Case {
    const char* key;
    std::function<void()> read;
    const char* logged;
  };
  const Case cases[] = {
      {"Currency", [&] { EXPECT_EQ(s.GetInt("Currency", 0), 0); },
       "key 'Currency' holds a value of kind 'string', not an int; using the default 0"},
      {"LEVEL_ID", [&] { EXPECT_EQ(s.GetInt("LEVEL_ID", 0), 0); },
       "key 'LEVEL_ID' holds an int row whose value is text, not an int; using the default 0"},
      {"Highscore", [&] { EXPECT_EQ(s.GetInt("Highscore", 0), 0); },
       "key 'Highscore' holds 8589934592, beyond a 32-bit integer; using the default 0"},
      {"last_cam_zoom", [&] { EXPECT_EQ(s.GetFloat("last_cam_zoom", 0.5f), 0.5f); },
       "key 'last_cam_zoom' holds a float row whose value is a blob, not a float; using the default 0.5"},
      {"Nickname", [&] { EXPECT_EQ(s.GetString("Nickname", "Vestora"), "Vestora"); },
       "key 'Nickname' holds a string row whose value is an integer, not a string; using the default \"Vestora\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Emptied for each case, so the counts below belong to this key alone.
    world.log().Clear();
    c.read();
    c.read();  // once per key, not once per frame
    // Two reads, one message. The check on the total then rules out a second message with some
    // other wording.
    EXPECT_EQ(world.log().Count(LogLevel::Error, c.logged), 1) << world.log().Dump();
    EXPECT_EQ(world.log().lines().size(), 1u) << world.log().Dump();
  }
  // Writing the key puts it right; a later damage of it would be reported again.
  s.SetInt("Currency", 200);
  // From here the key goes from sound to damaged: 200 is read back, then a string replaces it and
  // the int read falls back to 0. A count of 1 shows that writing a key clears its "already
  // reported" state; otherwise this second damage would stay silent.
  world.log().Clear();
  EXPECT_EQ(s.GetInt("Currency"), 200);
  s.SetString("Currency", "abc");
  EXPECT_EQ(s.GetInt("Currency", 0), 0);
  EXPECT_EQ(world.log().Count(LogLevel::Error, "key 'Currency'"), 1) << world.log().Dump();
}

// A number written as text by an outside tool ('3' in an int row) is read as that number.
TEST(SettingsStoreKinds, ATextThatSpellsANumberExactlyIsReadAsIt) {
  TestWorld world;
  Exec(world.Path("settings.db"),
       "INSERT INTO prefs VALUES('InstagramPostAmount', 'int', '3'), ('last_cam_zoom', 'float', '0.25'),"
       "('LEVEL_ID', 'int', '3 '), ('Highscore', 'int', '8589934592');");
  world.ReopenStore();
  // Cleared so that the check for an empty log covers just the two good reads. They have to come
  // before the two bad ones, which do log.
  world.log().Clear();
  EXPECT_EQ(world.store().GetInt("InstagramPostAmount"), 3);
  EXPECT_EQ(world.store().GetFloat("last_cam_zoom"), 0.25f);
  EXPECT_TRUE(world.log().lines().empty()) << world.log().Dump();
  EXPECT_EQ(world.store().GetInt("LEVEL_ID", 0), 0);  // not exactly a number
  EXPECT_EQ(world.store().GetInt("Highscore", 0), 0);  // beyond 32 bits, as a number would be
  // The trailing space in '3 ' is enough to make the text no number. The oversized text gets the
  // same "holds 8589934592" message that a stored integer of that size gets.
  EXPECT_EQ(world.log().Count(LogLevel::Error, "key 'LEVEL_ID' holds an int row whose value is text"), 1) << world.log().Dump();
  EXPECT_EQ(world.log().Count(LogLevel::Error, "key 'Highscore' holds 8589934592"), 1) << world.log().Dump();
}

// ---------------------------------------------------------------- read-only places

TEST(SettingsStoreReadOnly, AHealthyReadOnlyFileIsPlayedFromAndLeftAlone) {
  TestWorld world;
  const std::string file = world.Path("player.db");
  MakeProgress(file);
  const std::string before = ReadFile(file);
  ReadOnlyFile lock(file);
  // Where the file cannot be made read-only, the test is skipped, as a writable file would say
  // nothing about this case.
  if (!lock.ok()) GTEST_SKIP() << lock.skipReason;
  world.log().Clear();

  auto store = SettingsStore::Open(file);
  EXPECT_TRUE(store->readOnly());
  EXPECT_TRUE(store->movedAsidePath().empty());
  EXPECT_EQ(store->GetInt("Currency"), 740);
  EXPECT_EQ(store->GetInt("LEVEL_ID"), 3);
  EXPECT_EQ(store->GetFloat("last_cam_zoom"), 0.5f);
  EXPECT_EQ(store->GetString("Nickname"), "Zenalu");
  // The run goes on with its writes in memory; the file is never touched, and saying so once.
  store->SetInt("Currency", 540);
  store->Save();
  EXPECT_EQ(store->GetInt("Currency"), 540);
  EXPECT_EQ(world.log().Count(LogLevel::Error, "progress will not be saved"), 1) << world.log().Dump();
  // One message for the whole run: opening, writing and saving together may name the file only
  // once.
  EXPECT_EQ(world.log().Count(LogLevel::Error, file), 1) << world.log().Dump();
  // The store is closed first, so the byte comparison also covers whatever closing does to the
  // file.
  store.reset();
  EXPECT_EQ(ReadFile(file), before);
  for (const auto& entry : fs::directory_iterator(world.dir()))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

TEST(SettingsStoreReadOnly, AReadOnlyFolderIsReadWithOrWithoutAJournalBeside) {
  struct Case {
    const char* name;
    bool leaveJournal;  // killed before the journal was folded back
  };
  // The folder is locked only after the file is complete, since preparing it needs write access.
  for (const Case c : {Case{"closed cleanly", false}, Case{"journal left by a crash", true}}) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    LockableDir dir;
    const std::string file = dir.Path("settings.db");
    MakeProgress(file);
    if (c.leaveJournal) {
      // A second writer stays open while the dir is locked: its journal holds the last write.
      Exec(file, "PRAGMA journal_mode=WAL");
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      // Closing the last connection normally folds the WAL into the database and deletes it. With
      // this switched off, the close leaves 740 in the main file and 750 in the journal beside it.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_exec(db, "UPDATE prefs SET value = 750 WHERE key = 'Currency'", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      ASSERT_TRUE(fs::exists(file + "-wal"));
    }
    if (!dir.Lock()) GTEST_SKIP() << dir.skipReason;
    world.log().Clear();
    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(store->readOnly()) << world.log().Dump();
    // Getting 750 proves that the journal was read even though the folder is locked; ignoring it
    // would give the older 740.
    EXPECT_EQ(store->GetInt("Currency"), c.leaveJournal ? 750 : 740) << world.log().Dump();
    EXPECT_EQ(store->GetString("Nickname"), "Zenalu");
    EXPECT_EQ(world.log().Count(LogLevel::Error, "progress will not be saved"), 1) << world.log().Dump();
    store->SetInt("LEVEL_ID", 4);
    EXPECT_EQ(store->GetInt("LEVEL_ID"), 4);
    store.reset();
    dir.Unlock();
    // The folder must be unlocked before this open. The 4 written above lived in memory only, so
    // the file still says 3.
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("LEVEL_ID"), 3);
  }
}

TEST(SettingsStoreReadOnly, ACorruptFileInAReadOnlyFolderIsLeftAloneAndTheRunStartsInMemory) {
  TestWorld world;
  LockableDir dir;
  const std::string file = dir.Path("settings.db");
  // 8192 bytes of one repeated letter have no SQLite header. The temporary stream is closed at the
  // end of this statement, before the folder is locked.
  std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a');
  if (!dir.Lock()) GTEST_SKIP() << dir.skipReason;
  world.log().Clear();
  auto store = SettingsStore::Open(file);
  // Read-only and in-memory are separate states: read-only still serves the file's values, whereas
  // here nothing in the file is usable. Moving it aside would mean renaming it inside a locked
  // folder.
  EXPECT_FALSE(store->readOnly());
  EXPECT_TRUE(store->inMemory());
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "could not be moved aside")) << world.log().Dump();
  store->SetInt("Currency", 200);
  EXPECT_EQ(store->GetInt("Currency"), 200);
  store.reset();
  dir.Unlock();
  EXPECT_EQ(ReadFile(file), std::string(8192, '\x5a'));
}

TEST(SettingsStoreReadOnly, ASettingsFileThatIsAFolderKeepsTheRunInMemory) {
  TestWorld world;
  const std::string file = world.Path("player/settings.db");
  // Creates a folder at the very path of the settings file, with a subfolder in it, so the last
  // check can tell that the store neither removed nor emptied it.
  fs::create_directories(file + "/inside");
  auto store = SettingsStore::Open(file);
  EXPECT_TRUE(store->inMemory());
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "'" + file + "'")) << world.log().Dump();
  store->SetInt("Currency", 200);
  EXPECT_EQ(store->GetInt("Currency"), 200);
  store->Save();
  store.reset();
  EXPECT_TRUE(fs::is_directory(file + "/inside"));
}
