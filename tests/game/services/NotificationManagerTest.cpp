// The reminders: every start rebuilds the whole schedule from the designer list, one, two or four
// days from now, with the emoji escapes replaced; the channel takes each designer flag for its own
// option; the test notification reads the second reminder and is skipped without one.
#include "game/services/NotificationManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/LocalNotifications.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::LocalNotifications::Scheduled;
using Clock = std::chrono::system_clock;

// Sets up a manager with its channel and list filled in before any frame runs, so a test can still
// change models or flags until it calls Frame. The models are owned here and must live as long as
// the manager reads them.
struct Reminders {
  explicit Reminders(TestWorld& world, std::vector<std::pair<std::string, ScheduleType>> list) {
    for (auto& [title, type] : list) {
      auto m = std::make_unique<NotificationModel>();
      m->title = title;
      // The doubled backslash keeps the escape as plain text, a backslash, "u" and five digits, so
      // replacing it is left to the manager.
      m->body = "Come back \\u1F457";
      m->smallIconId = "small";
      m->largeIconId = "large";
      m->scheduleType = type;
      models.push_back(std::move(m));
    }
    manager = world.Object("Notifications")->AddComponent<NotificationManager>();
    manager->reminderChannelParameters = {"reminders", "Reminders", "Come back to the studio", false, true, "BigTextStyle"};
    // Passes raw pointers; they stay valid because each model sits in its own allocation.
    for (auto& m : models) manager->notificationsToSet.emplace_back(m.get());
  }
  std::vector<std::unique_ptr<NotificationModel>> models;
  NotificationManager* manager = nullptr;
};

}  // namespace

// An escape is a backslash, "u" and four or five upper-case hex digits; text that does not fit
// comes back unchanged.
TEST(NotificationManager, EscapesBecomeTheirCharactersAndOnlyThose) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Expected values are UTF-8 bytes. U+1F457 splits into the bits 000, 011111, 010001 and 010111,
  // giving F0 9F 91 97; U+2728 needs only three bytes, E2 9C A8.
  const Case cases[] = {
      {"A dress \\u1F457!", "A dress \xF0\x9F\x91\x97!"},          // five digits: U+1F457
      {"Sparkles \\u2728", "Sparkles \xE2\x9C\xA8"},               // four digits
      {"\\u1F60D\\u2728", "\xF0\x9F\x98\x8D\xE2\x9C\xA8"},         // two in a row
      {"lower case \\u1f457 stays", "lower case \\u1f457 stays"},  // upper-case digits only
      {"half a pair \\uD83D stays", "half a pair \\uD83D stays"},  // a surrogate is no character
      {"\\u12 too short", "\\u12 too short"},
      {"no escape", "no escape"},
  };
  for (const Case& c : cases) EXPECT_EQ(NotificationManager::ReplaceEmojis(c.text), c.expected) << c.text;
  EXPECT_EQ(NotificationManager::ReplaceEmojiUnicode("\\u1F457"), "\xF0\x9F\x91\x97");
  // DFFF is the last surrogate, so this holds the upper edge of the range that must be left alone.
  EXPECT_EQ(NotificationManager::ReplaceEmojiUnicode("\\uDFFF"), "\\uDFFF");
}

// Both starts share one world: the first leaves three reminders, the second must leave two, where
// adding to the old ones would give five.
TEST(NotificationManager, EachStartSchedulesExactlyItsRemindersOneTwoAndFourDaysAhead) {
  TestWorld world;
  for (int start = 0; start < 2; ++start) {
    // The second start (another scene start) has one reminder fewer: only its own are left.
    std::vector<std::pair<std::string, ScheduleType>> list = {{"Two days", ScheduleType::TwoDays},
                                                             {"One day", ScheduleType::OneDay}};
    // The list is not in order of time (48, 24, then 96 hours), so the comparison by index also
    // proves that the schedule keeps the list's order.
    if (start == 0) list.push_back({"Four days", ScheduleType::FourDays});
    Reminders r(world, list);
    // Rounded down to match: if now is 1000.7 ms, the engine may read 1000, and an unrounded bound
    // would lie after a correct fire time.
    const Clock::time_point before = std::chrono::floor<std::chrono::milliseconds>(Clock::now());  // the engine clock counts milliseconds
    world.Frame();
    const Clock::time_point after = Clock::now();
    // Stops the test on a wrong count, since the loop below indexes the schedule by the list's
    // positions.
    ASSERT_EQ(Scheduled().size(), list.size()) << "start " << start;
    for (size_t i = 0; i < list.size(); ++i) {
      const engine::ScheduledNotification& n = Scheduled()[i];
      const auto hours = std::chrono::hours(ScheduleHours(list[i].second));
      EXPECT_EQ(n.title, list[i].first);
      EXPECT_EQ(n.body, "Come back \xF0\x9F\x91\x97");
      EXPECT_EQ(n.scheduleType, ScheduleTypeName(list[i].second));
      EXPECT_EQ(n.group, "reminders");
      EXPECT_EQ(n.smallIcon, "small");
      EXPECT_EQ(n.largeIcon, "large");
      EXPECT_TRUE(n.reschedule);
      EXPECT_GE(n.fireTime, before + hours);
      EXPECT_LE(n.fireTime, after + hours);
      EXPECT_TRUE(world.log().Has("Notification " + n.title + " set to show at time " +
                                  engine::LocalNotifications::FormatLocalTime(n.fireTime) + " !"));
    }
    // The manager goes while its models still exist; they are freed at the end of this round.
    engine::Object::Destroy(r.manager->gameObject());
    world.Frame();
  }
  // The loop takes its hours from ScheduleHours itself, so only these fixed numbers would catch a
  // wrong value there.
  EXPECT_EQ(ScheduleHours(ScheduleType::OneDay), 24);
  EXPECT_EQ(ScheduleHours(ScheduleType::TwoDays), 48);
  EXPECT_EQ(ScheduleHours(ScheduleType::FourDays), 96);
}

// The two flags always differ, so swapping them between vibration and lights fails in both rounds.
TEST(NotificationManager, TheChannelTakesEachFlagForItsOwnOption) {
  struct Case {
    bool vibrate, lights;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    TestWorld world;
    Reminders r(world, {{"One day", ScheduleType::OneDay}});
    // Flags are set before the frame, because that is when the channel is created.
    r.manager->reminderChannelParameters.shouldVibrate = c.vibrate;
    r.manager->reminderChannelParameters.shouldShowLights = c.lights;
    world.Frame();
    ASSERT_EQ(engine::LocalNotifications::Channels().size(), 1u);
    const engine::NotificationChannel& ch = engine::LocalNotifications::Channels()[0];
    EXPECT_EQ(ch.id, "reminders");
    EXPECT_EQ(ch.name, "Reminders");
    EXPECT_EQ(ch.description, "Come back to the studio");
    EXPECT_EQ(ch.style, "BigTextStyle");
    EXPECT_EQ(ch.enableVibration, c.vibrate);
    EXPECT_EQ(ch.enableLights, c.lights);
    EXPECT_EQ(ch.visibility, "public");
  }
}

// Position 1 of the list is read, so a single reminder gives a warning and schedules nothing.
TEST(NotificationManager, TheTestNotificationReadsTheSecondReminderAndNeedsOne) {
  {
    TestWorld world;
    Reminders r(world, {{"Only", ScheduleType::OneDay}});
    // No frame has run yet, so the empty schedule below is not muddied by the regular reminder.
    r.manager->Test_Notification();
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_TRUE(world.log().Has(engine::LogLevel::Warning, "the test notification uses the second reminder"));
  }
  TestWorld world;
  Reminders r(world, {{"First", ScheduleType::OneDay}, {"Second", ScheduleType::TwoDays}});
  r.models[1]->body = "second \\u2728";
  r.models[1]->smallIconId = "second_small";
  world.Frame();  // the channel
  const Clock::time_point before = std::chrono::floor<std::chrono::milliseconds>(Clock::now());
  r.manager->Test_Notification();
  // Two reminders from the start plus the test one, which comes last.
  ASSERT_EQ(Scheduled().size(), 3u);
  const engine::ScheduledNotification& t = Scheduled().back();
  EXPECT_EQ(t.title, "Test Title");
  EXPECT_EQ(t.body, "second \xE2\x9C\xA8");
  EXPECT_EQ(t.smallIcon, "second_small");
  // The test notification takes its body and icon from the second reminder but not its two days:
  // it fires after one minute.
  EXPECT_GE(t.fireTime, before + std::chrono::minutes(1));
  EXPECT_LE(t.fireTime, Clock::now() + std::chrono::minutes(1));
}

}  // namespace atelier::test
