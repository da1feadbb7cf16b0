// Local notifications: the schedule is written to <data dir>/notifications.json after every
// change, with ISO 8601 local fire times; a notification on an unknown channel is refused.
#include "engine/platform/LocalNotifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/data/DataDir.h"
#include "tests/support/IsoTime.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

namespace {

// The false argument turns off parse exceptions: a missing or broken file gives a discarded value,
// which the is_object check in the test then reports together with the path.
nlohmann::json ReadSchedule() {
  std::ifstream in(engine::LocalNotifications::SchedulePath());
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(LocalNotifications, TheScheduleFileFollowsEveryChange) {
  TestWorld world;
  engine::NotificationChannel channel;
  channel.id = "reminders";
  channel.name = "Reminders";
  channel.enableLights = true;
  engine::LocalNotifications::Initialize({channel});
  const auto at = std::chrono::system_clock::from_time_t(1798185600);  // 2026-12-25T08:00:00Z
  engine::ScheduledNotification n;
  n.channel = "reminders";
  n.title = "Come back";
  // One four-byte UTF-8 character, to show that text outside ASCII comes back from the JSON
  // unchanged.
  n.body = "\xF0\x9F\x91\x97";
  n.fireTime = at;
  n.scheduleType = "OneDay";
  // An accepted notification gets a positive id, here 1. The refused one below gets 0 and a log
  // line naming its channel.
  EXPECT_EQ(engine::LocalNotifications::Schedule(n), 1);
  n.channel = "nowhere";
  EXPECT_EQ(engine::LocalNotifications::Schedule(n), 0);
  EXPECT_TRUE(world.log().Has("names the channel \"nowhere\", which is not registered"));

  nlohmann::json doc = ReadSchedule();
  ASSERT_TRUE(doc.is_object()) << engine::LocalNotifications::SchedulePath();
  EXPECT_EQ(doc["channels"][0]["id"], "reminders");
  EXPECT_EQ(doc["channels"][0]["lights"], true);
  // Still one entry: the refused notification did not reach the file. The assertion also guards
  // the indexing below.
  ASSERT_EQ(doc["notifications"].size(), 1u);
  EXPECT_EQ(doc["notifications"][0]["title"], "Come back");
  EXPECT_EQ(doc["notifications"][0]["body"], "\xF0\x9F\x91\x97");
  EXPECT_EQ(doc["notifications"][0]["scheduleType"], "OneDay");
  // The expected text comes from the same formatter, so this holds in any time zone. The formatter
  // itself is checked in the next test.
  EXPECT_EQ(doc["notifications"][0]["fireTime"], engine::LocalNotifications::FormatLocalTime(at));

  // Cancelling has to empty both the file and the list in memory.
  engine::LocalNotifications::CancelAllScheduled();
  EXPECT_TRUE(ReadSchedule()["notifications"].empty());
  EXPECT_TRUE(engine::LocalNotifications::Scheduled().empty());
}

// The text depends on the zone of the machine, so it cannot be compared with a fixed string.
// Converting it back through its own offset gives a value that does not.
TEST(LocalNotifications, FireTimesAreLocalIso8601WithTheirOffset) {
  const auto at = std::chrono::system_clock::from_time_t(1798185600);
  const std::string text = engine::LocalNotifications::FormatLocalTime(at);
  // Back to UTC through the offset: the same instant.
  EXPECT_EQ(EpochOfIso8601(text), 1798185600) << text;
}

}  // namespace atelier::test
