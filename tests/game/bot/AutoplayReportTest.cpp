// The autoplay report: the documented JSON members in order, the printed step and summary lines,
// and a report file that cannot be written is an error, not a silent success.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/bot/AutoplayReport.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

namespace {

AutoplayReport Sample() {
  AutoplayReport r;
  r.level = 0;
  r.scene = "Tutorial 1";
  r.state = "GAME";
  r.steps = {{"Adjust", {"Perfect", "Almost", "Perfect"}, {}}, {"Accessory", {}, {}}};
  r.currency = 200;
  r.gameTime = 21.5;
  return r;
}

}  // namespace

TEST(AutoplayReport, JsonHoldsTheDocumentedMembersInOrder) {
  AutoplayReport r = Sample();
  EXPECT_EQ(r.ToJson(),
            R"({"level":0,"scene":"Tutorial 1","state":"GAME","steps":[{"action":"Adjust","ratings":["Perfect","Almost",)"
            R"("Perfect"]},{"action":"Accessory","ratings":[]}],"currency":200,"gameTime":21.5})");
  r.stuck = "no progress for 15 s";
  r.steps.clear();
  const nlohmann::json j = nlohmann::json::parse(r.ToJson());
  EXPECT_EQ(j["stuck"], "no progress for 15 s");
  EXPECT_TRUE(j["steps"].is_array());
  EXPECT_TRUE(j["steps"].empty());
}

TEST(AutoplayReport, PrintedLinesNameTheStepTheActionAndTheRatings) {
  AutoplayReport r = Sample();
  EXPECT_EQ(r.StepLine(0), "autoplay: Tutorial 1 step 1 Adjust: Perfect, Almost, Perfect");
  EXPECT_EQ(r.StepLine(1), "autoplay: Tutorial 1 step 2 Accessory: no ratings");
  EXPECT_EQ(r.SummaryLine(), "autoplay: level 1 \"Tutorial 1\" ended in GAME after 2 steps, currency 200, 21.5 s");
  r.stuck = "no progress for 15 s in step 1 (Adjust)";
  r.steps.resize(1);
  EXPECT_EQ(r.SummaryLine(), "autoplay: level 1 \"Tutorial 1\" ended in GAME after 1 step, currency 200, 21.5 s; "
                             "stuck: no progress for 15 s in step 1 (Adjust)");
  AutoplayReport none;
  none.state = "NONE";
  none.stuck = "waiting for the level scene to be set up";
  EXPECT_EQ(none.SummaryLine(), "autoplay: no level reached, ended in NONE; stuck: waiting for the level scene to be set up");
}

TEST(AutoplayReport, WritesTheFileOrLogsWhyItCannot) {
  TestWorld world;
  const AutoplayReport r = Sample();
  const std::string path = world.Path("report.json");
  ASSERT_TRUE(r.WriteFile(path));
  EXPECT_EQ(ReadFile(path), r.ToJson() + "\n");

  const std::string bad = world.Path("no-such-dir/report.json");
  EXPECT_FALSE(r.WriteFile(bad));
  EXPECT_TRUE(world.log().Has(engine::LogLevel::Error, bad)) << world.log().Dump();
}
