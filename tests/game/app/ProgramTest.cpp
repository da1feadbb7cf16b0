// The whole program, run as a player would run it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

namespace {


// The content folder of a fresh clone: the assembled one beside the game without what the build
// generates into it.
void CopySourceContent(const std::string& to) {
  const std::filesystem::path assembled = std::filesystem::path(ATELIER_BINARY).parent_path() / "content";
  std::filesystem::copy(assembled, to, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(std::filesystem::path(to) / "meshes");
  std::filesystem::remove_all(std::filesystem::path(to) / "sprites");
}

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

// `atelier --validate --content ./content` on a fresh clone: the meshes and sprites come from the
// build's assembled folder; everything else must be in the folder given.
TEST(Program, ASourceContentFolderValidatesAndPlaysWithTheGeneratedFiles) {
  TempDir d;
  const std::string source = d.path + "/content";
  CopySourceContent(source);
  ProgramResult ok = RunAtelier({"--validate", "--content", source});
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  EXPECT_TRUE(Has(ok.output, "content OK: " + source + " (generated meshes and sprites from ")) << ok.output;

  ProgramResult play = RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "30", "--content", source});
  EXPECT_EQ(play.exitCode, 0) << play.output;
  EXPECT_TRUE(Has(play.output, "Level 0 Ready")) << play.output;
  EXPECT_FALSE(Has(play.output, "[error]")) << play.output;

  // A prefab deleted from the folder is missing although the assembled folder still has its copy;
  // a mesh nobody generates is missing too.
  std::filesystem::remove(source + "/prefabs/level/Pin.prefab.json");
  const std::string character = source + "/prefabs/level/Character.prefab.json";
  std::string text = ReadFile(character);
  const std::string stage = "meshes/stage.glb";
  ASSERT_NE(text.find(stage), std::string::npos);
  WriteFile(character, text.replace(text.find(stage), stage.size(), "meshes/stadium.glb"));
  ProgramResult bad = RunAtelier({"--validate", "--content", source});
  EXPECT_EQ(bad.exitCode, 3) << bad.output;
  EXPECT_TRUE(Has(bad.output, "prefabs/level/Character.prefab.json: $.children[2].components[0].mesh.asset: missing file "
                              "\"meshes/stadium.glb\""))
      << bad.output;
  EXPECT_TRUE(Has(bad.output, "missing file \"prefabs/level/Pin.prefab.json\"")) << bad.output;
}

// A folder that is not there stops the run before anything loads, naming the folder.
TEST(Program, AContentFolderThatDoesNotExistIsNamed) {
  TempDir d;
  const std::string missing = d.path + "/no-such-content";
  struct Case {
    std::vector<std::string> args;
    int exitCode;  // 1: the game cannot run; 3: --validate reports invalid content
  };
  for (const Case& c : {Case{{"--headless", "--data", d.path, "--frames", "5", "--content", missing}, 1},
                        Case{{"--validate", "--content", missing}, 3}}) {
    ProgramResult r = RunAtelier(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_TRUE(Has(r.output, "content folder not found")) << r.output;
    EXPECT_TRUE(Has(r.output, missing)) << r.output;
    EXPECT_FALSE(Has(r.output, "couldn't be loaded")) << r.output;
  }
}

TEST(Program, AnUnknownDeveloperOptionIsABadArgument) {
  TempDir d;
  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "5", "--dev-option", "NewSetupControl",
                                "--dev-option", "FlyAway"});
#if defined(ATELIER_DEVELOPMENT) && ATELIER_DEVELOPMENT
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_TRUE(Has(r.output, "atelier: unknown developer option 'FlyAway' (known: ")) << r.output;
  EXPECT_TRUE(Has(r.output, "NewSetupControl,")) << "the known names are listed: " << r.output;
  EXPECT_TRUE(Has(r.output, "usage: atelier")) << r.output;
  ProgramResult known = RunAtelier({"--headless", "--data", d.path, "--frames", "5", "--dev-option", "NewSetupControl"});
  EXPECT_EQ(known.exitCode, 0) << known.output;
#else
  // A release build has no developer options: each is refused with an error and the run goes on.
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "refused")) << r.output;
#endif
}
