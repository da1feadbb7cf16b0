// The HUD of the whole program without a window: its home and retry buttons, tapped by name during a
// level, bring the same level back on its menu, from where it plays again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"

using namespace atelier::test;

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

TEST(HudProgram, HomeAndRetryReloadTheLevelOntoItsMenu) {
  for (const char* control : {"HomeButton", "RetryButton"}) {
    TempDir d;
    WriteFile(d.path + "/taps.json", std::string(R"([
      {"t": 1.5, "tap": "AvatarDone"},
      {"t": 2.0, "tap": "PlayButton"},
      {"t": 6.0, "tap": ")") + control + R"("},
      {"t": 7.0, "tap": "PlayButton"}
    ])");
    const ProgramResult run =
        RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "540", "--script", d.path + "/taps.json"});
    ASSERT_EQ(run.exitCode, 0) << control << "\n" << run.output;
    EXPECT_EQ(Count(run.output, "Level 0 Ready"), 2) << control << ": the level scene loaded again\n" << run.output;
    const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
    EXPECT_EQ(Count(analytics, R"("event":"progression","status":"start")"), 2)
        << control << ": played again from its menu\n" << analytics;
  }
}
