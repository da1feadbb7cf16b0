#pragma once
// The reminders' notification channel, as the designer sets it on the notification manager.
#include <string>

#include "engine/core/TypeMacros.h"

struct ChannelParameters {
  ATELIER_RECORD(ChannelParameters)
  std::string id;
  std::string shortTitle;
  std::string longTitle;
  bool shouldVibrate = true;
  bool shouldShowLights = false;
  std::string notificationStyle;  // the notification layer's style ("BigTextStyle" …)
};
