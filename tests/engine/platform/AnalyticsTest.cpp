/*
 * Checks that each analytics call leaves the same event in two places: as one JSON line appended
 * to analytics.jsonl in the data directory, and as an entry in the in-memory record. The fixture
 * points the data directory at its test world before a test body runs, and the tests then make
 * calls, reread the file from disk and compare it with the record and the world's log. Later tests
 * start from a file that already has content, or take the directory away, to see what survives.
 * The last test manages its own worlds, because it has to end one engine and start another.
 */
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/DataDir.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

// A file that can't be opened gives an empty list, the same as an empty file. The newline after
// the last event adds no extra entry, so the size is the number of events written; a last line
// without a newline still counts.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test gets a fresh fixture, so line and event counts start from zero.
class AnalyticsTest : public ::testing::Test {
 protected:
  // The world member is built before this body runs, so its directory can already be asked for
  // here.
  AnalyticsTest() { DataDir::SetCurrent(world.dir()); }
  std::vector<std::string> FileLines() const { return ReadLines(world.Path("analytics.jsonl")); }
  TestWorld world;
};

// One call and what it must leave behind. The call is stored rather than made, so that it runs
// inside the loop, after the previous case was checked. The expected line is compared as a whole
// string, so key order and number format matter: 150 has to come out as 150, not 150.0.
struct LineCase {
  const char* label;
  std::function<void()> call;
  const char* service;
  const char* name;
  const char* line;
};

}  // namespace

TEST_F(AnalyticsTest, EachCallWritesItsLineToTheFileAndTheRecord) {
  // The cases share one engine and one file and are not reset in between. A case must therefore
  // write exactly one event; one that writes none or two shifts the expected counts of all cases
  // after it.
  const std::vector<LineCase> cases = {
      {"progression start", [] { Analytics::Primary().Progression(ProgressionStatus::Start, "world1", "Level_1"); },
       "primary", "progression",
       R"({"service":"primary","event":"progression","status":"start","world":"world1","level":"Level_1"})"},
      {"progression complete",
       [] { Analytics::Primary().Progression(ProgressionStatus::Complete, "bonusWorld", "Level_12"); }, "primary",
       "progression",
       R"({"service":"primary","event":"progression","status":"complete","world":"bonusWorld","level":"Level_12"})"},
      {"progression fail", [] { Analytics::Primary().Progression(ProgressionStatus::Fail, "world1", "Level_3"); },
       "primary", "progression",
       R"({"service":"primary","event":"progression","status":"fail","world":"world1","level":"Level_3"})"},
      {"design default value", [] { Analytics::Primary().Design("Accessory:Select:Red Hat"); }, "primary", "design",
       R"({"service":"primary","event":"design","path":"Accessory:Select:Red Hat","value":1})"},
      {"design fractional value", [] { Analytics::Primary().Design("META:OPEN", 0.1f); }, "primary", "design",
       R"({"service":"primary","event":"design","path":"META:OPEN","value":0.1})"},
      {"resource sink",
       [] { Analytics::Primary().Resource(ResourceFlow::Sink, "Currency", 150, "Accessory", "Hat_01"); }, "primary",
       "resource",
       R"({"service":"primary","event":"resource","flow":"sink","currency":"Currency","amount":150,"itemType":"Accessory","itemId":"Hat_01"})"},
      {"resource source",
       [] { Analytics::Primary().Resource(ResourceFlow::Source, "Bricks", 2.5f, "Reward", "Level_4"); }, "primary",
       "resource",
       R"({"service":"primary","event":"resource","flow":"source","currency":"Bricks","amount":2.5,"itemType":"Reward","itemId":"Level_4"})"},
      {"custom dimension", [] { Analytics::Primary().SetCustomDimension01("CityMeta"); }, "primary", "dimension",
       R"({"service":"primary","event":"dimension","index":1,"value":"CityMeta"})"},
      {"secondary start without key", [] { Analytics::Secondary().Start("", false); }, "secondary", "start",
       R"({"service":"secondary","event":"start","key":"missing","logging":false})"},
      {"secondary named", [] { Analytics::Secondary().Event("Level_Start", {{"Level_Number", 3}}); }, "secondary",
       "Level_Start", R"({"service":"secondary","event":"Level_Start","properties":{"Level_Number":3}})"},
      {"secondary mixed properties",
       [] {
         Analytics::Secondary().Event("Ad_Shown", {{"placement", "SUCCESS"}, {"ratio", 0.5}, {"rewarded", true}});
       },
       "secondary", "Ad_Shown",
       R"({"service":"secondary","event":"Ad_Shown","properties":{"placement":"SUCCESS","ratio":0.5,"rewarded":true}})"},
      {"secondary without properties", [] { Analytics::Secondary().Event("App_Close_Level"); }, "secondary",
       "App_Close_Level", R"({"service":"secondary","event":"App_Close_Level","properties":{}})"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    cases[i].call();
    std::vector<std::string> lines = FileLines();
    // The file is read right after the call, so the line has to be on disk by the time the call
    // returns. Stopping here on a wrong count also keeps back() away from an empty list.
    ASSERT_EQ(lines.size(), i + 1);
    EXPECT_EQ(lines.back(), cases[i].line);
    ASSERT_EQ(Analytics::Events().size(), i + 1);
    const AnalyticsEvent& e = Analytics::Events().back();
    EXPECT_EQ(e.service, cases[i].service);
    EXPECT_EQ(e.name, cases[i].name);
    EXPECT_EQ(e.line, cases[i].line);
    EXPECT_EQ(e.Fields()["service"], cases[i].service);
  }
}

TEST_F(AnalyticsTest, ApplicationKeyIsNeverWrittenInTheClear) {
  const std::string key = "4f1e2d3c-very-secret-app-key";
  Analytics::Secondary().Start(key, true);
  Analytics::Secondary().Event("Level_Passed", {{"Level_Number", 1}});
  EXPECT_TRUE(Analytics::Secondary().started());

  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  auto start = nlohmann::ordered_json::parse(lines[0]);
  std::string written = start["key"];
  // rfind with position 0 matches only at the start of the string, so this is a prefix test.
  EXPECT_EQ(written.rfind("set:", 0), 0u) << written;
  // Four characters of "set:" plus eight of fingerprint, whatever the length of the key.
  EXPECT_EQ(written.size(), 12u);
  EXPECT_EQ(start["logging"], true);
  for (const auto& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  // Logging was switched on by this Start, so the log is a second place where the key could show
  // up.
  for (const auto& l : world.log().lines()) EXPECT_EQ(l.text.find("secret"), std::string::npos) << l.text;

  // The same key gives the same fingerprint; another key another one.
  Analytics::Secondary().Start(key, false);
  Analytics::Secondary().Start("other-key", false);
  // Records 0 and 1 are the first Start and Level_Passed; 2 is the repeated key and 3 the other
  // one.
  EXPECT_EQ(Analytics::Events()[2].Fields()["key"], written);
  EXPECT_NE(Analytics::Events()[3].Fields()["key"], written);
}

TEST_F(AnalyticsTest, SecondaryLoggingWritesEventsToTheLog) {
  Analytics::Secondary().Start("k", false);
  Analytics::Secondary().Event("Quiet");
  EXPECT_FALSE(world.log().Has("Quiet"));

  // A second Start replaces the logging choice of the first.
  Analytics::Secondary().Start("k", true);
  Analytics::Secondary().Event("Level_Start", {{"Level_Number", 2}});
  // The log gets the event name and its properties, not the whole JSON line of the file.
  EXPECT_TRUE(world.log().Has(LogLevel::Info, R"(Secondary analytics: Level_Start {"Level_Number":2})"))
      << world.log().Dump();
}

TEST_F(AnalyticsTest, RecordKeepsOrderAndFiltersByName) {
  Analytics::Primary().Progression(ProgressionStatus::Start, "world1", "Level_1");
  Analytics::Primary().Design("Replay:2");
  Analytics::Primary().Progression(ProgressionStatus::Complete, "world1", "Level_1");

  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  // Line i of the file and entry i of the record are the same event, so both keep call order.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Analytics::Events()[i].line, lines[i]);

  // The Design event between the two is left out, and the matches stay in call order.
  auto progression = Analytics::EventsNamed("progression");
  ASSERT_EQ(progression.size(), 2u);
  EXPECT_EQ(progression[0].Fields()["status"], "start");
  EXPECT_EQ(progression[1].Fields()["status"], "complete");
  EXPECT_TRUE(Analytics::EventsNamed("resource").empty());

  Analytics::ClearEvents();
  EXPECT_TRUE(Analytics::Events().empty());
  EXPECT_EQ(FileLines().size(), 3u);  // the file keeps its lines
}

TEST_F(AnalyticsTest, AppendsToAnExistingFile) {
  { std::ofstream(world.Path("analytics.jsonl")) << R"({"service":"primary","event":"design","path":"Old","value":1})" << '\n'; }
  // The stream above is a temporary that closes at the end of its statement, so the old line is on
  // disk before this event is appended.
  Analytics::Primary().Design("New");
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Old"), std::string::npos);
  EXPECT_NE(lines[1].find("New"), std::string::npos);
  EXPECT_EQ(Analytics::Events().size(), 1u);  // the record holds this run only
}

// A line cut by a crash or a full disk is closed first: the next event is a whole line of its own.
TEST_F(AnalyticsTest, ALineCutByACrashIsClosedBeforeTheNextEvent) {
  { std::ofstream(world.Path("analytics.jsonl")) << R"({"service":"primary","event":"design","path":"Old","value":1})" << '\n' << R"({"service":"prim)"; }
  Analytics::Primary().Design("New");
  Analytics::Primary().Design("Newer");
  std::vector<std::string> lines = FileLines();
  // The old line, the cut one, New and Newer. The fragment is kept as it was and only gets its
  // line end.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], R"({"service":"prim)");
  // The quotes matter: a bare New would also be found in Newer.
  EXPECT_NE(lines[2].find("\"New\""), std::string::npos);
  EXPECT_NE(lines[3].find("Newer"), std::string::npos);
  // Two events were written but the warning comes once, since the file ends in a whole line after
  // the first.
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "ended in a cut line"), 1) << world.log().Dump();
}

// Having no data directory is a normal way to run, so it must not log anything, unlike a directory
// that can't be written to.
TEST_F(AnalyticsTest, WithoutDataDirectoryEventsStayInMemory) {
  DataDir::SetCurrent("");
  EXPECT_EQ(Analytics::FilePath(), "");
  Analytics::Primary().Design("Accessory:Select:Hat");
  EXPECT_EQ(Analytics::Events().size(), 1u);
  // Looks in the directory the fixture had set, to show that the earlier path is no longer used.
  EXPECT_FALSE(std::filesystem::exists(world.Path("analytics.jsonl")));
  EXPECT_TRUE(world.log().lines().empty()) << world.log().Dump();
}

TEST_F(AnalyticsTest, UnwritableFileIsReportedOnceAndEventsStayInMemory) {
  // The parent folders don't exist, and writing an event is expected to fail rather than create
  // them.
  std::string missing = world.Path("no/such/dir");
  DataDir::SetCurrent(missing);
  Analytics::Primary().Design("A");
  Analytics::Primary().Design("B");
  EXPECT_EQ(Analytics::Events().size(), 2u);
  EXPECT_EQ(world.log().Count(LogLevel::Error, missing + "/analytics.jsonl"), 1) << world.log().Dump();
}

TEST_F(AnalyticsTest, CustomDimensionIsKept) {
  EXPECT_EQ(Analytics::Primary().customDimension01(), "");
  Analytics::Primary().SetCustomDimension01("Control");
  EXPECT_EQ(Analytics::Primary().customDimension01(), "Control");
  // The dimension was accepted and kept before Initialize, so setting it doesn't depend on that
  // call.
  EXPECT_FALSE(Analytics::Primary().initialized());
  Analytics::Primary().Initialize();
  EXPECT_TRUE(Analytics::Primary().initialized());
}

TEST(AnalyticsEngineTest, StateBelongsToOneEngine) {
  {
    TestWorld world;
    Analytics::Primary().Initialize();
    Analytics::Secondary().Start("k", false);
    Analytics::Primary().Design("X");
    // Three calls but two events: Initialize records nothing, Start and Design one each.
    EXPECT_EQ(Analytics::Events().size(), 2u);
  }
  // Built only after the first world is gone, so anything still set here would have outlived its
  // engine.
  TestWorld fresh;
  EXPECT_TRUE(Analytics::Events().empty());
  EXPECT_FALSE(Analytics::Primary().initialized());
  EXPECT_FALSE(Analytics::Secondary().started());
}
