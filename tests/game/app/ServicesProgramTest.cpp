// The device services of the whole program, headless: every start writes exactly its reminders to
// notifications.json, one, two and four days after the start (of the clock given by --clock); with the connectivity address on a
// closed loopback port the no-connection popup comes up, with a live loopback server it does not,
// and it goes once the address answers; the "Gallery" developer option opens the gallery.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/IsoTime.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

long long Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

size_t Position(const std::string& text, const std::string& fragment) {
  const size_t at = text.find(fragment);
  return at == std::string::npos ? text.size() : at;
}

}  // namespace

TEST(ServicesProgram, EveryStartWritesExactlyItsRemindersOneTwoAndFourDaysAhead) {
  TempDir d;
  long long previousFirst = 0;
  for (int run = 0; run < 2; ++run) {
    const long long before = Now();
    ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "30"});
    const long long after = Now();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json doc = nlohmann::json::parse(ReadFile(d.path + "/notifications.json"), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << ReadFile(d.path + "/notifications.json");
    ASSERT_EQ(doc["channels"].size(), 1u);
    EXPECT_EQ(doc["channels"][0]["id"], "reminders");
    const nlohmann::json& list = doc["notifications"];
    ASSERT_EQ(list.size(), 3u) << "run " << run;
    const std::vector<std::string> types = {"OneDay", "TwoDays", "FourDays"};
    std::vector<long long> times;
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]["scheduleType"], types[i]);
      EXPECT_EQ(list[i]["channel"], "reminders");
      EXPECT_EQ(std::string(list[i]["body"]).find("\\u"), std::string::npos) << list[i]["body"];
      times.push_back(EpochOfIso8601(list[i]["fireTime"]));
      EXPECT_TRUE(Has(r.output, "Notification " + std::string(list[i]["title"]) + " set to show at time " +
                                    std::string(list[i]["fireTime"]) + " !"))
          << r.output;
    }
    // One start, one "now": a day after it, then two and four days.
    EXPECT_GE(times[0], before + 24 * 3600);
    EXPECT_LE(times[0], after + 24 * 3600);
    EXPECT_EQ(times[1] - times[0], 24 * 3600);
    EXPECT_EQ(times[2] - times[0], 72 * 3600);
    EXPECT_GE(times[0], previousFirst);  // the second start pushed every reminder back
    previousFirst = times[0];
  }
}

// With --clock the reminders count from the given moment and are written in its zone.
TEST(ServicesProgram, TheRemindersCountFromTheClockGivenOnTheCommandLine) {
  TempDir d;
  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "30", "--clock", "2024-05-01T09:30:00+02:00"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  nlohmann::json doc = nlohmann::json::parse(ReadFile(d.path + "/notifications.json"), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  const nlohmann::json& list = doc["notifications"];
  ASSERT_EQ(list.size(), 3u);
  // The schedule is made within the first half second of the run.
  const std::vector<std::string> expected = {"2024-05-02T09:30:00+02:00", "2024-05-03T09:30:00+02:00",
                                             "2024-05-05T09:30:00+02:00"};
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]["fireTime"], expected[i]) << i;
}

TEST(ServicesProgram, TheNoConnectionPopupFollowsTheLoopbackAddress) {
  {
    TempDir d;
    ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "600", "--remote",
                                  "ConnectivityUrl=" + ClosedLoopbackUrl()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "NoInternetManager: no connection, popup shown")) << r.output;
    EXPECT_FALSE(Has(r.output, "connection back")) << r.output;
  }
  {
    TempDir d;
    LoopbackHttpServer server;
    ProgramResult r =
        RunAtelier({"--headless", "--data", d.path, "--frames", "600", "--remote", "ConnectivityUrl=" + server.url()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(Has(r.output, "popup shown")) << r.output;
    EXPECT_GE(server.requests(), 1);
  }
  // Offline for the first three checks, then back: the popup comes and goes.
  TempDir d;
  LoopbackHttpServer server([](int n) { return n <= 3 ? 503 : 200; });
  ProgramResult r =
      RunAtelier({"--headless", "--data", d.path, "--frames", "1200", "--remote", "ConnectivityUrl=" + server.url()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t shown = Position(r.output, "NoInternetManager: no connection, popup shown");
  const size_t hidden = Position(r.output, "NoInternetManager: connection back, popup hidden");
  EXPECT_LT(shown, r.output.size()) << r.output;
  EXPECT_LT(hidden, r.output.size()) << r.output;
  EXPECT_LT(shown, hidden);
}

#ifdef ATELIER_DEVELOPMENT
TEST(ServicesProgram, TheGalleryDeveloperOptionOpensTheGallery) {
  TempDir d;
  ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--frames", "240", "--dev-option", "Gallery"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "Developer option: opening the gallery")) << r.output;
  EXPECT_FALSE(Has(r.output, "[error]")) << r.output;
}
#endif

}  // namespace atelier::test
