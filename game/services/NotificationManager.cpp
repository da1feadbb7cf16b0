/*
 * Sets up one notification channel at start, clears what was scheduled before and schedules the
 * designers' reminders anew, so each start pushes them back to their full delay. Schedule builds
 * every notification, for the reminders and the development test alike, and passes the body
 * through ReplaceEmojis, which turns written escapes into UTF-8. The title is used as it stands.
 */
#include "game/services/NotificationManager.h"

#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LocalNotifications.h"

ATELIER_REFLECT_ENUM(ScheduleType) {
  e.Value("OneDay", ScheduleType::OneDay).Value("TwoDays", ScheduleType::TwoDays).Value("FourDays", ScheduleType::FourDays);
}

ATELIER_REFLECT(NotificationModel) {
  b.Field("title", &NotificationModel::title)
      .Field("body", &NotificationModel::body)
      .Field("smallIconId", &NotificationModel::smallIconId)
      .Field("largeIconId", &NotificationModel::largeIconId)
      .Field("scheduleType", &NotificationModel::scheduleType);
}

ATELIER_REFLECT_RECORD(ChannelParameters) {
  b.Field("id", &ChannelParameters::id)
      .Field("shortTitle", &ChannelParameters::shortTitle)
      .Field("longTitle", &ChannelParameters::longTitle)
      .Field("shouldVibrate", &ChannelParameters::shouldVibrate)
      .Field("shouldShowLights", &ChannelParameters::shouldShowLights)
      .Field("notificationStyle", &ChannelParameters::notificationStyle);
}

ATELIER_REFLECT(NotificationManager) {
  b.Field("reminderChannelParameters", &NotificationManager::reminderChannelParameters)
      .Field("notificationsToSet", &NotificationManager::notificationsToSet)
      .Field("test1MinuteNotifInBuild", &NotificationManager::test1MinuteNotifInBuild);
}

int ScheduleHours(ScheduleType type) {
  switch (type) {
    case ScheduleType::OneDay: return 24;
    case ScheduleType::TwoDays: return 48;
    case ScheduleType::FourDays: return 96;
  }
  // Reached only by a value outside the enum, which then counts as one day, matching the name
  // ScheduleTypeName gives it.
  return 24;
}

const char* ScheduleTypeName(ScheduleType type) {
  switch (type) {
    case ScheduleType::OneDay: return "OneDay";
    case ScheduleType::TwoDays: return "TwoDays";
    case ScheduleType::FourDays: return "FourDays";
  }
  return "OneDay";
}

namespace {

// Encodes one code point: the lead byte tells the length and each further byte carries six bits.
// For example 0x1F600 takes the last branch and gives F0 9F 98 80.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

// Expects a whole escape, a backslash, a "u" and hex digits, as the pattern in ReplaceEmojis
// delivers it; std::stoul would throw on text that does not start with a hex number.
std::string NotificationManager::ReplaceEmojiUnicode(const std::string& match) {
  if (match.size() < 3) return match;
  const auto code = static_cast<char32_t>(std::stoul(match.substr(2), nullptr, 16));
  // Surrogate halves have no valid UTF-8 form, so the escape stays as written. An emoji must
  // therefore be given as one five-digit code, not as a surrogate pair.
  if (code >= 0xD800 && code <= 0xDFFF) return match;
  return Utf8(code);
}

std::string NotificationManager::ReplaceEmojis(const std::string& text) {
  // Only capital hex digits match. The match takes a fifth digit when it can, so a four-digit code
  // directly followed by 0-9 or A-F is read together with that character: 2605 followed by "A"
  // becomes 0x2605A.
  static const std::regex kEscape(R"(\\u[0-9A-F]{4,5})");
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), kEscape), end; it != end; ++it) {
    // Copies the plain text between the previous escape and this one; last always points just past
    // what has been handled.
    out.append(last, (*it)[0].first);
    out += ReplaceEmojiUnicode(it->str());
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  return out;
}

std::chrono::system_clock::time_point NotificationManager::Now() {
  // The engine clock: --clock starts it at a given moment.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(engine::Clock::Now().unixMilliseconds));
}

void NotificationManager::Start() {
  const ChannelParameters& p = reminderChannelParameters;
  engine::NotificationChannel channel;
  channel.id = p.id;
  channel.name = p.shortTitle;
  channel.description = p.longTitle;
  channel.style = p.notificationStyle;
  // Each designer flag sets its own option of the channel.
  channel.enableVibration = p.shouldVibrate;
  channel.enableLights = p.shouldShowLights;
  channel.canShowBadge = true;
  channel.importance = "default";
  channel.visibility = "public";
  // Comes before any scheduling, because the notifications refer to this channel by its id.
  engine::LocalNotifications::Initialize({channel});
  // Without this, every start would add another set of reminders to those still pending. It must
  // also come before the test notification, which it would otherwise cancel.
  engine::LocalNotifications::CancelAllScheduled();
#ifdef ATELIER_DEVELOPMENT
  if (test1MinuteNotifInBuild) Test_Notification();
#endif
  ScheduleReminders();
}

void NotificationManager::Schedule(const std::string& title, const NotificationModel& model,
                                   std::chrono::system_clock::time_point at, const std::string& scheduleType) {
  engine::ScheduledNotification n;
  n.channel = reminderChannelParameters.id;
  n.group = reminderChannelParameters.id;
  n.title = title;
  n.body = ReplaceEmojis(model.body);
  n.smallIcon = model.smallIconId;
  n.largeIcon = model.largeIconId;
  n.fireTime = at;
  n.reschedule = true;
  n.scheduleType = scheduleType;
  engine::LocalNotifications::Schedule(std::move(n));
  engine::Log::Info("Notification " + title + " set to show at time " + engine::LocalNotifications::FormatLocalTime(at) +
                    " !");
}

void NotificationManager::ScheduleReminders() {
  // Read once so that all reminders count from the same moment: OneDay and TwoDays fire exactly 24
  // hours apart.
  const auto now = Now();
  for (const engine::Ref<NotificationModel>& ref : notificationsToSet) {
    const NotificationModel* model = ref.get();
    // An empty slot in the designers' list is skipped and the others are still scheduled.
    if (!model) continue;
    // Adds elapsed hours, not calendar days, so a clock change in between shifts the local time of
    // the reminder by that change.
    Schedule(model->title, *model, now + std::chrono::hours(ScheduleHours(model->scheduleType)),
             ScheduleTypeName(model->scheduleType));
  }
}

void NotificationManager::Test_Notification() {
  // A list that is too short and an empty second slot both give null, and so the same warning.
  const NotificationModel* second = notificationsToSet.size() >= 2 ? notificationsToSet[1].get() : nullptr;
  if (!second) {
    engine::Log::Warning("NotificationManager: the test notification uses the second reminder, and there is none");
    return;
  }
  Schedule("Test Title", *second, Now() + std::chrono::minutes(1), "Test");
}
