#pragma once
// One reminder message (a designer data asset). The body may hold emoji escapes: a backslash, the
// letter u and four or five upper-case hexadecimal digits ("\u1F457") stand for that character.
#include <string>

#include "engine/core/Object.h"
#include "game/services/ScheduleType.h"

class NotificationModel : public engine::Object {
  ATELIER_OBJECT(NotificationModel, engine::Object)
 public:
  std::string title;
  std::string body;
  std::string smallIconId;
  std::string largeIconId;
  ScheduleType scheduleType = ScheduleType::OneDay;
};
