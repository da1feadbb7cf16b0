#pragma once
// The device's local notifications, local implementation. There is no notification tray here, so
// the schedule is kept in memory and written out after every change to <data dir>/notifications.json
// (docs/notifications-format.md), where a player or a test can read what would be delivered and when:
//
//   {"channels":[{"id":"reminders","name":"Reminders",...}],
//    "notifications":[{"id":1,"channel":"reminders","title":"...","fireTime":"2026-12-26T17:46:43+00:00",...}]}
//
// State lives in the current engine: a fresh engine starts with no channel and no notification.
#include <chrono>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  std::string style;  // how the notification layer lays out the message ("BigTextStyle" …)
  bool enableVibration = true;
  bool enableLights = false;
  bool canShowBadge = false;
  std::string importance = "default";
  std::string visibility = "public";
};

struct ScheduledNotification {
  int id = 0;  // given by Schedule
  std::string channel;
  std::string title;
  std::string body;
  std::string group;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;
  bool reschedule = false;  // delivered again after the device restarts
  std::string scheduleType;  // the schedule the game filed it under ("OneDay" …)
};

namespace LocalNotifications {
// Replaces the registered channels.
void Initialize(const std::vector<NotificationChannel>& channels);
// Forgets every scheduled notification of the game.
void CancelAllScheduled();
// Schedules on a registered channel; its id, or 0 (logged) when the channel is unknown.
int Schedule(ScheduledNotification notification);

const std::vector<NotificationChannel>& Channels();
const std::vector<ScheduledNotification>& Scheduled();

// ISO 8601 local date and time with the offset from UTC, to the second ("2026-12-26T17:46:43+01:00").
std::string FormatLocalTime(std::chrono::system_clock::time_point time);
// The file the schedule is written to.
std::string SchedulePath();
}  // namespace LocalNotifications

}  // namespace engine
