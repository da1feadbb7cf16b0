// The local notification service: the schedule in memory and in <data dir>/notifications.json
// (engine/platform/LocalNotifications.h).
#include "engine/platform/LocalNotifications.h"

#include "engine/platform/Clock.h"

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataDir.h"

namespace engine {

namespace {

class NotificationsModule : public EngineModule {
 public:
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  // Starts at 1 because Schedule returns 0 for a failure. Cancelling does not reset it: after ids
  // 1 and 2 are cancelled, the next notification gets 3.
  int nextId = 1;
};

NotificationsModule& NotificationsState() { return Engine::Current().Module<NotificationsModule>(); }

// Writes the whole schedule again; a file that cannot be written is reported, never fatal.
void WriteSchedule() {
  const NotificationsModule& m = NotificationsState();
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  doc["channels"] = nlohmann::ordered_json::array();
  for (const NotificationChannel& c : m.channels)
    doc["channels"].push_back({{"id", c.id},
                               {"name", c.name},
                               {"description", c.description},
                               {"style", c.style},
                               {"vibration", c.enableVibration},
                               {"lights", c.enableLights},
                               {"badge", c.canShowBadge},
                               {"importance", c.importance},
                               {"visibility", c.visibility}});
  doc["notifications"] = nlohmann::ordered_json::array();
  for (const ScheduledNotification& n : m.scheduled)
    doc["notifications"].push_back({{"id", n.id},
                                    {"channel", n.channel},
                                    {"title", n.title},
                                    {"body", n.body},
                                    {"group", n.group},
                                    {"smallIcon", n.smallIcon},
                                    {"largeIcon", n.largeIcon},
                                    {"fireTime", LocalNotifications::FormatLocalTime(n.fireTime)},
                                    {"reschedule", n.reschedule},
                                    {"scheduleType", n.scheduleType}});
  const std::string path = LocalNotifications::SchedulePath();
  // Written beside the target, so the rename stays within one directory.
  const std::string tmp = path + ".tmp";
  {
    // The inner block destroys the stream at its end, so the file is flushed and closed before it
    // is renamed.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << "\n";
    // Catches a failed open as well as a failed write. Returning here leaves the previous
    // notifications.json in place, while the schedule in memory already holds the change.
    if (!out) {
      Log::Error("notifications: cannot write '" + tmp + "'");
      return;
    }
  }
  // Replaced whole, so a reader never sees half a schedule.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) Log::Error("notifications: cannot replace '" + path + "'");
}

}  // namespace

namespace LocalNotifications {

// Only the channels change: notifications already scheduled stay, even those whose channel is no
// longer in the list.
void Initialize(const std::vector<NotificationChannel>& channels) {
  NotificationsState().channels = channels;
  WriteSchedule();
}

void CancelAllScheduled() {
  NotificationsState().scheduled.clear();
  WriteSchedule();
}

// Takes its own copy, fills in the id (whatever the caller put there is overwritten) and moves it
// into the list.
int Schedule(ScheduledNotification notification) {
  NotificationsModule& m = NotificationsState();
  bool known = false;
  for (const NotificationChannel& c : m.channels) known = known || c.id == notification.channel;
  // Refused before an id is taken or the list is touched, so a failed call uses up no number and
  // does not rewrite the file.
  if (!known) {
    Log::Error("notifications: \"" + notification.title + "\" names the channel \"" + notification.channel +
               "\", which is not registered (Initialize it first)");
    return 0;
  }
  notification.id = m.nextId++;
  m.scheduled.push_back(std::move(notification));
  WriteSchedule();
  // The parameter has been moved from, so the id is read from the stored entry.
  return m.scheduled.back().id;
}

const std::vector<NotificationChannel>& Channels() { return NotificationsState().channels; }
const std::vector<ScheduledNotification>& Scheduled() { return NotificationsState().scheduled; }

// Takes one of two routes: with a started clock, the text depends only on the time and that
// clock's offset; otherwise the system's time zone decides.
std::string FormatLocalTime(std::chrono::system_clock::time_point time) {
  // A clock started at a given moment reads every time in the zone it was given in.
  if (Clock::started()) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // Clock::Format writes a fraction only when there is one, so cutting to whole seconds (1500 ms
    // becomes 1000) keeps this text to the second, like the strftime route below.
    return Clock::Format({ms - ms % 1000, Clock::Now().utcOffsetSeconds});
  }
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&t, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // strftime gives the offset as +hhmm; the extended form of the date wants +hh:mm.
  std::string out = text;
  // "2026-12-26T17:46:43+0100" has 24 characters, so the colon goes in at 22 and the end reads
  // "+01:00". The size check keeps the position in range for shorter text.
  if (out.size() >= 5) out.insert(out.size() - 2, ":");
  return out;
}

std::string SchedulePath() { return DataDir::File("notifications.json"); }

}  // namespace LocalNotifications

}  // namespace engine
