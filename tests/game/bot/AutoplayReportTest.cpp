// The autoplay report: the documented JSON members in order, the printed step and summary lines,
// and a report file that cannot be written is an error, not a silent success.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/bot/AutoplayReport.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

namespace {

// A finished level with stuck left unset. coinsSpent 210 is the 60 for TopStripes plus the 150 for
// the pose.
AutoplayReport Sample() {
  AutoplayReport r;
  r.level = 0;
  r.scene = "Tutorial 1";
  r.state = "SUCCESS";
  r.steps = {{"Adjust", {"Perfect", "Almost", "Perfect"}, {}},
             {"Accessory", {}, {{"Top", "TopStripes", "coins", 60}, {"Shoes", "ShoesNone", "free", 0}, {"Bags", "BagCream", "video", 0}}}};
  r.pose = {"Pose", "Victory", "coins", 150};
  r.reward = 120;
  r.likes = 153;
  r.currency = 140;
  r.coinsSpent = 210;
  r.gameTime = 21.5;
  return r;
}

}  // namespace

TEST(AutoplayReport, JsonHoldsTheDocumentedMembersInOrder) {
  AutoplayReport r = Sample();
  // Compared as raw text because nlohmann::json sorts object keys when it parses, which would hide
  // a change in member order.
  EXPECT_EQ(r.ToJson(),
            R"({"level":0,"scene":"Tutorial 1","state":"SUCCESS","steps":[{"action":"Adjust","ratings":["Perfect","Almost",)"
            R"("Perfect"]},{"action":"Accessory","ratings":[],"choices":[{"group":"Top","item":"TopStripes","paid":"coins",)"
            R"("price":60},{"group":"Shoes","item":"ShoesNone","paid":"free","price":0},{"group":"Bags","item":"BagCream",)"
            R"("paid":"video","price":0}]}],"pose":{"group":"Pose","item":"Victory","paid":"coins","price":150},)"
            R"("reward":120,"likes":153,"currency":140,"coinsSpent":210,"gameTime":21.5})");
  // An accessory step without picks still lists its (empty) choices; other steps have none.
  r.steps[1].choices.clear();
  const nlohmann::json empty = nlohmann::json::parse(r.ToJson());
  EXPECT_TRUE(empty["steps"][1]["choices"].is_array());
  EXPECT_TRUE(empty["steps"][1]["choices"].empty());
  // Both steps hold an empty choices vector by now, so emptiness alone cannot decide whether the
  // member is written.
  EXPECT_FALSE(empty["steps"][0].contains("choices"));
  r.stuck = "no progress for 60 s";
  // Without steps the member must still be an empty array, while an unset pose drops out
  // altogether.
  r.steps.clear();
  r.pose = {};
  const nlohmann::json j = nlohmann::json::parse(r.ToJson());
  EXPECT_EQ(j["stuck"], "no progress for 60 s");
  EXPECT_FALSE(j.contains("pose")) << "no pose taken";
  EXPECT_TRUE(j["steps"].is_array());
  EXPECT_TRUE(j["steps"].empty());
}

TEST(AutoplayReport, PrintedLinesNameTheStepTheActionAndTheRatingsOrPicks) {
  AutoplayReport r = Sample();
  EXPECT_EQ(r.StepLine(0), "autoplay: Tutorial 1 step 1 Adjust: Perfect, Almost, Perfect");
  // The zero-based index 1 prints as step 2. A price shows just for the pick paid in coins; the
  // free and video picks give the way of paying alone.
  EXPECT_EQ(r.StepLine(1),
            "autoplay: Tutorial 1 step 2 Accessory: Top TopStripes (coins 60), Shoes ShoesNone (free), Bags BagCream (video)");
  // The summary counts picks instead of naming them, leaves out the pose, and adds no ending state
  // when that is SUCCESS.
  EXPECT_EQ(r.SummaryLine(),
            "autoplay: level 1 (index 0) \"Tutorial 1\": Adjust Perfect Almost Perfect, Accessory 3 picks; reward 120, coins 140, "
            "likes 153, 21.5 s");
  r.level = 2;
  r.scene = "Game 1";
  // One choice left checks the singular, "1 pick".
  r.steps[1].choices.resize(1);
  EXPECT_EQ(r.SummaryLine(),
            "autoplay: level 3 (index 2) \"Game 1\": Adjust Perfect Almost Perfect, Accessory 1 pick; reward 120, coins 140, likes 153, 21.5 s");
  r.level = 0;
  r.scene = "Tutorial 1";
  r.steps[1].choices.clear();
  // Even an accessory step falls back to "no ratings" when it has no choices, while the summary
  // below counts 0 picks.
  EXPECT_EQ(r.StepLine(1), "autoplay: Tutorial 1 step 2 Accessory: no ratings");
  r.steps[0].ratings.clear();
  EXPECT_EQ(r.SummaryLine(), "autoplay: level 1 (index 0) \"Tutorial 1\": Adjust, Accessory 0 picks; reward 120, coins 140, likes 153, 21.5 s");
  r.stuck = "no progress for 60 s in step 1 (Adjust)";
  r.steps.resize(1);
  r.state = "GAME";
  // Zero reward and likes are still printed; the GAME state adds the "ended in" part, and the
  // stuck reason comes last.
  r.reward = r.likes = 0;
  EXPECT_EQ(r.SummaryLine(), "autoplay: level 1 (index 0) \"Tutorial 1\": Adjust; reward 0, coins 140, likes 0, 21.5 s; ended in GAME; "
                             "stuck: no progress for 60 s in step 1 (Adjust)");
  // The level keeps its default, which reads as no level reached: the line then drops reward,
  // coins, likes and time.
  AutoplayReport none;
  none.state = "NONE";
  none.stuck = "waiting for the level scene to be set up";
  EXPECT_EQ(none.SummaryLine(), "autoplay: no level reached, ended in NONE; stuck: waiting for the level scene to be set up");
}

TEST(AutoplayReport, TheRunReportListsItsLevelsAndWritesTheFileOrLogsWhyItCannot) {
  TestWorld world;
  AutoplayRunReport r;
  r.levels = {Sample(), Sample()};
  r.levels[1].level = 1;
  // The run writes its own totals, not sums: the two samples would add up to 280 coins and 43 s.
  r.currency = 380;
  r.gameTime = 50.25;
  EXPECT_EQ(r.ToJson(), R"({"levels":[)" + Sample().ToJson() + "," + r.levels[1].ToJson() + R"(],"currency":380,"gameTime":50.25})");
  const std::string path = world.Path("report.json");
  ASSERT_TRUE(r.WriteFile(path));
  EXPECT_EQ(ReadFile(path), r.ToJson() + "\n");

  // The parent folder does not exist, so the write fails, and the logged error must name the path.
  const std::string bad = world.Path("no-such-dir/report.json");
  EXPECT_FALSE(r.WriteFile(bad));
  EXPECT_TRUE(world.log().Has(engine::LogLevel::Error, bad)) << world.log().Dump();
}
