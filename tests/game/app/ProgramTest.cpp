// The whole program, run as a player would run it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

namespace {

int CountCorruptFiles(const std::string& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (std::string name = e.path().filename().string(); name.rfind("settings.db.corrupt-", 0) == 0 &&
                                                          name.find("-wal") == std::string::npos &&
                                                          name.find("-shm") == std::string::npos)
      ++n;
  return n;
}

}  // namespace

TEST(Program, FreshDataDirGetsTheWelcomeGiftOnce) {
  TempDir d;
  ProgramResult first = RunAtelier({"--headless", "--data", d.path, "--frames", "30"});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("Level 0 Ready"), std::string::npos) << first.output;
  std::string db = d.path + "/settings.db";
  EXPECT_EQ(StoredInt(db, "firstLaunch"), 1);
  EXPECT_EQ(StoredInt(db, "FirstLoad"), 1);
  EXPECT_EQ(StoredInt(db, "Currency"), 200);

  ProgramResult second = RunAtelier({"--headless", "--data", d.path, "--frames", "30"});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(StoredInt(db, "Currency"), 200);
  // Quitting sends the close event with the level number.
  EXPECT_NE(ReadFile(d.path + "/analytics.jsonl").find("\"App_Close_Level\""), std::string::npos);
}

TEST(Program, BadArgumentsExitWithUsage) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--frames", "many"}, {"--no-such-option"}, {"--data"}, {"--remote", "novalue"}}) {
    ProgramResult r = RunAtelier(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << "usage is printed for " << args[0];
  }
}

TEST(Program, GarbageOrTruncatedStoreIsMovedAsideAndTheGameStartsFresh) {
  for (bool truncated : {false, true}) {
    TempDir d;
    std::string db = d.path + "/settings.db";
    if (truncated) {
      // A real store with progress, then cut in half.
      ASSERT_EQ(RunAtelier({"--headless", "--data", d.path, "--frames", "30"}).exitCode, 0);
      sqlite3* h = nullptr;
      ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
      sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
      for (int i = 0; i < 400; ++i) {
        std::string sql = "INSERT INTO prefs(key, kind, value) VALUES('filler" + std::to_string(i) +
                          "', 'string', '" + std::string(200, 'x') + "')";
        sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
      }
      sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
      sqlite3_close(h);
      std::filesystem::remove(db + "-wal");
      std::filesystem::remove(db + "-shm");
      std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2);
    } else {
      WriteFile(db, std::string("this is not a database\n") + std::string(5000, '\x17'));
    }
    // Enough frames for the boot to reach the first level scene.
    ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("settings.db"), std::string::npos) << r.output;
    EXPECT_EQ(CountCorruptFiles(d.path), 1) << (truncated ? "truncated" : "garbage");
    // A fresh store: the welcome gift again.
    EXPECT_EQ(StoredInt(db, "Currency"), 200);
  }
}
