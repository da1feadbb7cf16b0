// The local haptics service records every pattern it plays: a line of the analytics file and an
// entry of its in-memory list.
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

// Each pattern is played once, in order, and the same sequence is then expected in three places:
// the haptics list, the analytics events in memory and the analytics file.
TEST(Haptics, EachPatternIsRecordedInTheFileAndInMemory) {
  struct Case {
    std::function<void()> play;
    HapticPlay expected;
    const char* line;
  };
  // Simple patterns name just the pattern and leave the other fields of HapticPlay at their
  // defaults. Continuous also carries intensity, sharpness, duration and the flag, and its line
  // has the matching keys. Stop is recorded as an entry too.
  const std::vector<Case> cases = {
      {[] { Haptics::Play(HapticPattern::Selection); }, {HapticPattern::Selection}, R"({"service":"haptics","event":"selection"})"},
      {[] { Haptics::Play(HapticPattern::Success); }, {HapticPattern::Success}, R"({"service":"haptics","event":"success"})"},
      {[] { Haptics::Play(HapticPattern::Warning); }, {HapticPattern::Warning}, R"({"service":"haptics","event":"warning"})"},
      {[] { Haptics::Play(HapticPattern::Failure); }, {HapticPattern::Failure}, R"({"service":"haptics","event":"failure"})"},
      {[] { Haptics::Play(HapticPattern::LightImpact); }, {HapticPattern::LightImpact},
       R"({"service":"haptics","event":"light_impact"})"},
      {[] { Haptics::Play(HapticPattern::SoftImpact); }, {HapticPattern::SoftImpact},
       R"({"service":"haptics","event":"soft_impact"})"},
      {[] { Haptics::PlayContinuous(0.3f, 0.1f, 3, true); }, {HapticPattern::Continuous, 0.3f, 0.1f, 3, true},
       R"({"service":"haptics","event":"continuous","intensity":0.3,"sharpness":0.1,"duration":3,"fullIntensity":true})"},
      {[] { Haptics::Stop(); }, {HapticPattern::Stop}, R"({"service":"haptics","event":"stop"})"},
  };
  // The lambdas above have not run yet. They are called below, once this world exists to receive
  // the records.
  TestWorld world;
  std::vector<HapticPlay> expected;
  std::vector<std::string> lines;
  for (const Case& c : cases) {
    c.play();
    expected.push_back(c.expected);
    lines.push_back(c.line);
  }
  EXPECT_EQ(Haptics::Played(), expected);
  std::vector<std::string> recorded, written;
  for (const AnalyticsEvent& e : Analytics::Events()) recorded.push_back(e.line);
  // Read while the world is still alive, so the lines must have reached the file by now and not at
  // shutdown.
  std::ifstream in(world.Path("analytics.jsonl"));
  for (std::string line; std::getline(in, line);) written.push_back(line);
  EXPECT_EQ(recorded, lines);
  EXPECT_EQ(written, lines);
  // Lookup goes by the event name in the line, soft_impact, not by the enumerator's spelling.
  EXPECT_EQ(Analytics::EventsNamed("soft_impact").size(), 1u);

  Haptics::ClearPlayed();
  EXPECT_TRUE(Haptics::Played().empty());
}
