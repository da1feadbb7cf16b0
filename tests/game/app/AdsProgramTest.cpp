// The ads of the whole program without a window: --ads decides how a rewarded video asked for by
// the "RewardedVideo" developer option ends, and what it pays; scripted taps find the game's
// buttons by name, and a name that is not there stops the run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

namespace {


}  // namespace

#ifdef ATELIER_DEVELOPMENT
TEST(AdsProgram, ThePolicyDecidesWhatARewardedVideoPays) {
  struct Case {
    const char* policy;  // empty: the default
    const char* outcome;
    int currency;        // the welcome gift, plus the video's 200 when it pays
    const char* error;   // logged, or null
  };
  const Case cases[] = {
      {"", "Developer rewarded video: paid, +200 coins", 400, nullptr},
      {"complete", "Developer rewarded video: paid, +200 coins", 400, nullptr},
      {"skip", "Developer rewarded video: not paid", 200, nullptr},
      {"unavailable", "Developer rewarded video: no video available", 200, nullptr},
      {"fail", "Developer rewarded video: not paid", 200,
       "Rewarded video show failed : the video could not be played (ads policy: fail)"},
  };
  for (const Case& c : cases) {
    TempDir d;
    std::vector<std::string> args = {"--headless", "--data", d.path, "--frames", "900", "--dev-option", "RewardedVideo"};
    if (*c.policy) args.insert(args.end(), {"--ads", c.policy});
    ProgramResult r = RunAtelier(args);
    EXPECT_EQ(r.exitCode, 0) << c.policy << "\n" << r.output;
    EXPECT_TRUE(Has(r.output, c.outcome)) << c.policy << "\n" << r.output;
    EXPECT_EQ(StoredInt(d.path + "/settings.db", "Currency"), c.currency) << c.policy;
    if (c.error) {
      EXPECT_TRUE(Has(r.output, c.error)) << c.policy << "\n" << r.output;
    }
  }
}
#endif

TEST(AdsProgram, AScriptTapsTheGamesButtonsByName) {
  TempDir d;
  WriteFile(d.path + "/play.json", R"([{"t": 1.5, "tap": "AvatarDone"}, {"t": 2.0, "tap": "PlayButton"}])");
  ProgramResult r = RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "240", "--script", d.path + "/play.json"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "Level Started")) << r.output;
}

TEST(AdsProgram, AScriptTapOnAMissingObjectStopsTheRunWithExitThree) {
  TempDir d;
  const std::string script = d.path + "/taps.json";
  WriteFile(script, R"([{"t": 1.5, "tap": "AvatarDone"}, {"t": 2.0, "tap": "PlayButton"}, {"t": 3.0, "tap": "Canvas/NoSuchButton"}])");
  ProgramResult r = RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "600", "--script", script});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_TRUE(Has(r.output, "input script \"" + script + "\": step 2: tap \"Canvas/NoSuchButton\": no active UI object has that path"))
      << r.output;
}
