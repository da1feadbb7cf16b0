#pragma once
// The reminders: at every start of the scene that holds it (the boot scene, so every start of the
// game) it registers the reminders' channel, cancels every scheduled notification of the game and
// schedules each model of notificationsToSet again, one, two or four days from now. Opening the
// game therefore pushes every reminder back. Each one is logged as
// "Notification <title> set to show at time <ISO 8601 local time> !".
//
// In development builds test1MinuteNotifInBuild also schedules a test notification a minute ahead
// with the second model's texts (skipped, with a warning, when there are fewer than two models).
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/ChannelParameters.h"
#include "game/services/NotificationModel.h"

class NotificationManager : public engine::Component {
  ATELIER_OBJECT(NotificationManager, engine::Component)
 public:
  void Start() override;
  void Test_Notification();

  // The escape's text without its first two characters ("\u") read as hexadecimal, as the UTF-8
  // of that code point. A surrogate (D800 to DFFF) is no character: the escape stays as written.
  static std::string ReplaceEmojiUnicode(const std::string& match);
  // Every escape of `text` replaced.
  static std::string ReplaceEmojis(const std::string& text);
  // The time the fire times count from.
  static std::chrono::system_clock::time_point Now();

  // ---- [designer fields]
  ChannelParameters reminderChannelParameters;
  std::vector<engine::Ref<NotificationModel>> notificationsToSet;
  bool test1MinuteNotifInBuild = false;

 private:
  void Schedule(const std::string& title, const NotificationModel& model, std::chrono::system_clock::time_point at,
                const std::string& scheduleType);
  void ScheduleReminders();
};
