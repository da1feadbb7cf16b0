// The whole program on a player's data folder damaged in every way the damage table of
// docs/robustness.md lists: settings.db as a whole, its values, remote.json and analytics.jsonl,
// each missing, empty, truncated, of the wrong kind or garbage, plus a read-only folder, a full
// disk and a settings.db that is a folder. Each time the bot plays the level, the log names the key
// or file that was wrong, a default stands in, and nothing else the player had is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Places.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

namespace fs = std::filesystem;

// A player with progress: the welcome gift taken, 480 coins, the second avatar, the shop opened.
void MakePlayer(const std::string& dir) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/settings.db").c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN "
                         "('int','float','string')), value NOT NULL);"
                         "INSERT INTO prefs VALUES('FirstLoad','int',1),('Currency','int',480),('AvatarIndex','int',1),"
                         "('ShopFirstOpened','int',0),('firstLaunch','int',1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(h);
  WriteFile(dir + "/remote.json", R"({"Decoration": 0})");
  WriteFile(dir + "/analytics.jsonl", R"({"service":"primary","event":"design","path":"Earlier","value":1})" "\n");
}

void Sql(const std::string& dir, const std::string& statement) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/settings.db").c_str(), &h), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(h, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(h);
}

std::string Bytes(size_t n, char c) { return std::string(n, c); }

struct Damage {
  const char* what;
  std::function<void(const std::string& dir)> damage;
  std::string says;           // in the log, naming the key or file; empty: no error at all
  int currency;               // the coins the level is played with (-1: not checked)
  bool keepsOtherValues;      // "AvatarIndex" = 1 still stored afterwards
};

// The coins a level was started with: those left at its end ("coins N" of the report line),
// less the level's reward ("reward N"), plus those its accessory step spent ("(coins N)" for each
// pick bought).
long long StartCoins(const std::string& output) {
  std::smatch m;
  if (!std::regex_search(output, m,
                         std::regex(R"(autoplay: level 1 \(index 0\) "Tutorial 1": [^;\n]*; reward (\d+), coins (-?\d+),)")))
    return -1;
  long long coins = std::stoll(m[2]) - std::stoll(m[1]);
  const std::regex spent(R"(\(coins (\d+)\))");
  for (std::sregex_iterator it(output.begin(), output.end(), spent), end; it != end; ++it) coins += std::stoll((*it)[1]);
  return coins;
}

// Runs the bot on the folder; checks that it played the level starting with `currency` coins and
// said what was wrong.
void PlayAndCheck(const std::string& dir, const Damage& c) {
  SCOPED_TRACE(c.what);
  ProgramResult r = RunAtelier({"--headless", "--autoplay", "1", "--data", dir});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  if (c.currency >= 0) {
    EXPECT_EQ(StartCoins(r.output), c.currency) << r.output;
  }
  if (c.says.empty()) {
    EXPECT_FALSE(Has(r.output, "[error]")) << r.output;
  } else {
    EXPECT_TRUE(Has(r.output, c.says)) << r.output;
  }
  if (c.keepsOtherValues) {
    EXPECT_EQ(StoredInt(dir + "/settings.db", "AvatarIndex"), 1) << r.output;
  }
}

// Ways to damage a folder made by MakePlayer.
std::function<void(const std::string&)> SetFile(const char* file, std::string text) {
  return [file, text](const std::string& dir) { WriteFile(dir + "/" + file, text); };
}
std::function<void(const std::string&)> RunSql(std::string statement) {
  return [statement](const std::string& dir) { Sql(dir, statement); };
}
std::function<void(const std::string&)> Cut(const char* file, size_t keep) {
  return [file, keep](const std::string& dir) { fs::resize_file(dir + "/" + file, keep); };
}
std::function<void(const std::string&)> Remove(const char* file) {
  return [file](const std::string& dir) { fs::remove(dir + "/" + file); };
}
std::function<void(const std::string&)> MakeFolder(const char* file) {
  return [file](const std::string& dir) {
    fs::remove(dir + "/" + file);
    fs::create_directory(dir + "/" + file);
  };
}

void PlayEach(const std::vector<Damage>& cases) {
  for (const Damage& c : cases) {
    TempDir d;
    MakePlayer(d.path);
    c.damage(d.path);
    PlayAndCheck(d.path, c);
  }
}

// settings.db as a whole: the player starts again (the gift once more), a damaged file kept aside.
TEST(DamagedPlayerData, TheSettingsFileMissingEmptyTruncatedGarbageOrAFolder) {
  const std::string kCorrupt = "moved aside as";
  PlayEach({
      {"settings.db missing", Remove("settings.db"), "", 200, false},
      {"settings.db empty", Cut("settings.db", 0), "", 200, false},
      {"settings.db truncated", Cut("settings.db", 100), kCorrupt, 200, false},
      {"settings.db garbage", SetFile("settings.db", Bytes(8192, '\x5a')), kCorrupt, 200, false},
      {"settings.db a folder", MakeFolder("settings.db"), "settings.db", 200, false},
  });
}

// One value: its key named, its default, the other values kept.
TEST(DamagedPlayerData, AStoredValueOfTheWrongKindOrOutOfRange) {
  PlayEach({
      {"Currency of the wrong kind", RunSql("UPDATE prefs SET kind = 'string', value = 'abc' WHERE key = 'Currency'"),
       "key 'Currency' holds", 0, true},
      {"Currency not of its kind", RunSql("UPDATE prefs SET value = 'seven' WHERE key = 'Currency'"), "key 'Currency' holds", 0, true},
      {"Currency beyond 32 bits", RunSql("UPDATE prefs SET value = 9999999999 WHERE key = 'Currency'"),
       "key 'Currency' holds 9999999999", 0, true},
      // Rewards on top of the limit stay at the limit instead of wrapping round.
      {"Currency at the limit", RunSql("UPDATE prefs SET value = 2147483647 WHERE key = 'Currency'"), "coins 21474", -1, true},
      {"LEVEL_ID beyond the last level", RunSql("INSERT INTO prefs VALUES('LEVEL_ID', 'int', 2147483647)"),
       "\"LEVEL_ID\" = 2147483647 is beyond the last level index", 480, true},
      {"AvatarIndex naming no avatar", RunSql("UPDATE prefs SET value = 99 WHERE key = 'AvatarIndex'"),
       "\"AvatarIndex\" = 99 names no avatar", 480, false},
  });
}

// The stored JSON records: the feed's posts (a gap mended, a damaged post shown as a placeholder)
// and the meta progress (repaired, the damaged text kept aside).
TEST(DamagedPlayerData, AStoredRecordTruncatedMissingOrGarbage) {
  PlayEach({
      {"a feed post truncated", RunSql("INSERT INTO prefs VALUES('InstagramPostAmount', 'int', 1), ('InstagramPost0', 'string', '{\"level\":')"),
       "InstagramPost0", 480, true},
      {"a feed post missing below the count", RunSql("INSERT INTO prefs VALUES('InstagramPostAmount', 'int', 2), ('InstagramPost1', 'string', 'x')"),
       "InstagramPost0", 480, true},
      {"the meta progress garbage",
       [](const std::string& dir) {
         Sql(dir, "INSERT INTO prefs VALUES('MetaPersistenceData', 'string', 'garbage')");
         WriteFile(dir + "/remote.json", R"({"Decoration": 2})");
       },
       "MetaPersistenceData", 480, true},
  });
}

// remote.json: no remote values, the defaults of the game.
TEST(DamagedPlayerData, TheRemoteValuesFileMissingEmptyTruncatedGarbageOrAFolder) {
  const std::string kMalformed = "remote.json' is malformed";
  PlayEach({
      {"remote.json missing", Remove("remote.json"), "", 480, true},
      {"remote.json empty", SetFile("remote.json", ""), kMalformed, 480, true},
      {"remote.json truncated", SetFile("remote.json", R"({"Decoration": 1)"), kMalformed, 480, true},
      {"remote.json of the wrong kind", SetFile("remote.json", "[1, 2]"), "remote.json' is malformed: it must hold a JSON object", 480, true},
      {"remote.json garbage", SetFile("remote.json", Bytes(300, '\x7f')), kMalformed, 480, true},
      {"a remote value of the wrong kind", SetFile("remote.json", R"({"Decoration": true})"),
       "$.Decoration is neither a number nor a string", 480, true},
      {"remote.json a folder", MakeFolder("remote.json"), "remote.json' cannot be read", 480, true},
  });
}

// analytics.jsonl: only appended to; a cut line is closed, an unwritable file keeps the events in memory.
TEST(DamagedPlayerData, TheAnalyticsFileTruncatedGarbageOrAFolder) {
  PlayEach({
      {"analytics.jsonl truncated", Cut("analytics.jsonl", 30), "", 480, true},
      {"analytics.jsonl garbage", SetFile("analytics.jsonl", Bytes(100, '\x01')), "", 480, true},
      {"analytics.jsonl a folder", MakeFolder("analytics.jsonl"), "analytics.jsonl' cannot be written", 480, true},
  });
}

// A damaged settings.db is kept beside the fresh one exactly as it was.
TEST(DamagedPlayerData, ACorruptSettingsFileIsKeptAsideByteForByte) {
  TempDir d;
  MakePlayer(d.path);
  const std::string garbage = Bytes(5000, '\x33');
  WriteFile(d.path + "/settings.db", garbage);
  PlayAndCheck(d.path, {"garbage", nullptr, "moved aside as", 200, false});
  int kept = 0;
  for (const auto& f : fs::directory_iterator(d.path))
    if (f.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
      ++kept;
      EXPECT_EQ(ReadFile(f.path().string()), garbage);
    }
  EXPECT_EQ(kept, 1);
}

// A cut analytics line stays as it was and every line after it is whole JSON.
TEST(DamagedPlayerData, AnalyticsAfterACutLineAreWholeLines) {
  TempDir d;
  MakePlayer(d.path);
  fs::resize_file(d.path + "/analytics.jsonl", 30);
  PlayAndCheck(d.path, {"cut analytics", nullptr, "ended in a cut line", 480, true});
  std::ifstream in(d.path + "/analytics.jsonl");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.size(), 30u);
  int whole = 0;
  while (std::getline(in, line)) {
    EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    ++whole;
  }
  EXPECT_GT(whole, 5);
}

// A read-only settings file or data folder: the level is played with the player's coins, the log says
// that progress will not be saved, and the file is left exactly as it was.
TEST(DamagedPlayerData, ReadOnlyPlacesArePlayedFromAndLeftAlone) {
  {
    TempDir d;
    MakePlayer(d.path);
    const std::string before = ReadFile(d.path + "/settings.db");
    ReadOnlyFile locked(d.path + "/settings.db");
    if (!locked.ok()) GTEST_SKIP() << locked.skipReason;
    PlayAndCheck(d.path, {"read-only settings.db", nullptr, "will not be saved", 480, true});
    EXPECT_EQ(ReadFile(d.path + "/settings.db"), before);
  }
  LockableDir dir;
  MakePlayer(dir.path());
  const std::string before = ReadFile(dir.Path("settings.db"));
  if (!dir.Lock()) GTEST_SKIP() << dir.skipReason;
  PlayAndCheck(dir.path(), {"read-only data folder", nullptr, "will not be saved", 480, true});
  EXPECT_EQ(ReadFile(dir.Path("settings.db")), before);
}

// A full disk: writes fail with errors naming their keys, the level is played, what was stored stays.
TEST(DamagedPlayerData, AFullDiskLosesNoStoredValue) {
  SmallDisk disk(512u << 10);
  if (!disk.ok()) GTEST_SKIP() << disk.skipReason;
  MakePlayer(disk.path());
  ASSERT_TRUE(disk.Fill());
  ProgramResult r = RunAtelier({"--headless", "--autoplay", "1", "--data", disk.path()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(AutoplayLevelLine(r.output, 1), "\"Tutorial 1\": ")) << r.output;
  EXPECT_TRUE(Has(r.output, "[error]")) << r.output;
  disk.Free();
  EXPECT_EQ(StoredInt(disk.Path("settings.db"), "Currency"), 480) << r.output;
  EXPECT_EQ(StoredInt(disk.Path("settings.db"), "AvatarIndex"), 1) << r.output;
}

}  // namespace
}  // namespace atelier::test
