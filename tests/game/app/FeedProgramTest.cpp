// The photo feed of the whole program without a window, on a player's store edited with sqlite3:
// a post record deleted below the count closes its gap when a level scene starts (the posts above
// move down, the count drops, a warning names the key) and every other value stays; a record that
// does not decode is named in an error and left as it is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/support/FeedRecords.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

namespace {

void Exec(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(h);
}

std::string Insert(const std::string& key, const std::string& kind, const std::string& value) {
  return "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', '" + kind + "', '" + value + "');";
}

}  // namespace

TEST(FeedProgram, AMissingPostClosesItsGapAndEveryOtherStoredValueStays) {
  TempDir d;
  const std::string db = d.path + "/settings.db";
  ASSERT_EQ(RunAtelier({"--headless", "--data", d.path, "--frames", "30"}).exitCode, 0);  // to the first level scene
  std::string records;
  {
    TestWorld world;  // the codecs' engine
    for (int level = 0; level < 4; ++level) records += Insert("InstagramPost" + std::to_string(level), "string", FeedPostRecord(level, 100 * (level + 1)));
  }
  Exec(db, records + Insert("InstagramPostAmount", "int", "4") + Insert("Currency", "int", "777") +
               Insert("HatRose_unlocked", "int", "1") + Insert("Nickname", "string", "Mia") +
               Insert("LEVEL_ID", "int", "2"));
  // An outside tool loses post 1.
  Exec(db, "DELETE FROM prefs WHERE key = 'InstagramPost1';");

  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "60"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(R"([warning] Feed: "InstagramPost1" is missing below "InstagramPostAmount" = 4)"), std::string::npos)
      << r.output;
  EXPECT_EQ(StoredInt(db, "InstagramPostAmount"), 3);
  EXPECT_EQ(StoredString(db, "InstagramPost0").value_or("").rfind(R"({"level":0,)", 0), 0u);
  EXPECT_EQ(StoredString(db, "InstagramPost1").value_or("").rfind(R"({"level":2,)", 0), 0u);
  EXPECT_EQ(StoredString(db, "InstagramPost2").value_or("").rfind(R"({"level":3,)", 0), 0u);
  EXPECT_FALSE(StoredString(db, "InstagramPost3"));
  EXPECT_EQ(StoredInt(db, "Currency"), 777);
  EXPECT_EQ(StoredInt(db, "HatRose_unlocked"), 1);
  EXPECT_EQ(StoredInt(db, "LEVEL_ID"), 2);
  EXPECT_EQ(StoredString(db, "Nickname"), "Mia");
  EXPECT_EQ(StoredInt(db, "FirstLoad"), 1) << "no reset: the welcome gift is not given again";

  // The next start finds nothing to mend.
  ProgramResult again = RunAtelier({"--headless", "--data", d.path, "--frames", "30"});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.output.find("Feed:"), std::string::npos) << again.output;
  EXPECT_EQ(StoredInt(db, "InstagramPostAmount"), 3);
}

TEST(FeedProgram, APostThatDoesNotDecodeIsNamedInTheLogAndLeftAsItIs) {
  TempDir d;
  const std::string db = d.path + "/settings.db";
  ASSERT_EQ(RunAtelier({"--headless", "--data", d.path, "--frames", "30"}).exitCode, 0);  // to the first level scene
  std::string good;
  {
    TestWorld world;
    good = FeedPostRecord(0, 150);
  }
  Exec(db, Insert("InstagramPost0", "string", good) + Insert("InstagramPost1", "string", R"({"level":1,"data":"@@@@","likes":460})") +
               Insert("InstagramPostAmount", "int", "2"));
  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(R"([error] Feed: post "InstagramPost1" cannot be shown (base64: )"), std::string::npos) << r.output;
  EXPECT_EQ(StoredInt(db, "InstagramPostAmount"), 2);
  EXPECT_EQ(StoredString(db, "InstagramPost1"), R"({"level":1,"data":"@@@@","likes":460})");
}
