#pragma once
// When a reminder is delivered after the start that schedules it.
#include <cstdint>

#include "engine/core/TypeMacros.h"

enum class ScheduleType : int32_t { OneDay = 0, TwoDays = 1, FourDays = 2 };
ATELIER_ENUM(ScheduleType)

// 24, 48 or 96.
int ScheduleHours(ScheduleType type);
// "OneDay", "TwoDays", "FourDays".
const char* ScheduleTypeName(ScheduleType type);
