// The kill soak (tools/soak, build/soak) in the normal tests: a few runs of the game killed at
// random moments on one data folder with every check holding, and the check itself catching a
// program that reports a write it never stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/RunProgram.h"

namespace atelier::test {
namespace {

TEST(KillSoak, AFewKillsLoseNothingTheGameReportedStored) {
  TempDir data;
  ProgramResult r = RunProgram(ATELIER_SOAK_BINARY, {"--runs", "6", "--levels", "1", "--seed", "7", "--data", data.path});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex(R"(soak: 6 runs, (\d+) killed \((\d+) inside a write)"))) << r.output;
  EXPECT_GT(std::stoi(m[1]), 0) << r.output;
  EXPECT_TRUE(Has(r.output, "0 checks failed; final run played")) << r.output;
  // The progress the runs made is there for the next start: the welcome gift's flag, and at least
  // the level the final run played to its end.
  EXPECT_EQ(StoredInt(data.path + "/settings.db", "FirstLoad"), 1);
  EXPECT_GE(StoredInt(data.path + "/settings.db", "Currency"), 0);
  EXPECT_GE(StoredInt(data.path + "/settings.db", "LEVEL_ID"), 1);
}

TEST(KillSoak, AWriteReportedButNotStoredIsAFailure) {
  TempDir data;
  const std::string fake = data.path + "/fake-game";
  WriteFile(fake,
            "#!/bin/sh\n"
            "echo 'settings store write pending: {\"op\":\"set\",\"key\":\"Currency\",\"kind\":\"int\",\"value\":5}'\n"
            "echo 'settings store write committed: {\"op\":\"set\",\"key\":\"Currency\",\"kind\":\"int\",\"value\":5}'\n"
            "echo 'autoplay: level 1 \"Fake\" ended'\n");
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  ProgramResult r = RunProgram(ATELIER_SOAK_BINARY, {"--runs", "1", "--game", fake, "--data", data.path + "/player"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(Has(r.output, "\"Currency\" was reported stored but is missing")) << r.output;
}

}  // namespace
}  // namespace atelier::test
