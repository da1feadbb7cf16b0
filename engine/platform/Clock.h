#pragma once
// The wall clock: the one place where game code reads the local date and time (the daily bonus,
// passive earnings and notifications). By default it is the system's clock in the system's
// time zone. Started at a given moment (the command line's --clock, tests), it moves with the
// frames of the current engine instead: each frame adds the frame's real time (1/60 s in a headless
// run), and the local time is read in the zone the moment was given in, so a run sees the same
// days and hours on every machine. The started clock belongs to the current engine.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A moment: milliseconds since 1970-01-01T00:00:00Z, and the offset from UTC of the zone it is read
// in (east positive).
struct ClockTime {
  std::int64_t unixMilliseconds = 0;
  std::int32_t utcOffsetSeconds = 0;
  bool operator==(const ClockTime&) const = default;
};

// A local calendar date and time of day.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  std::int32_t utcOffsetSeconds = 0;
  // The calendar day as one number, yyyymmdd (20240501): later days are larger.
  std::int32_t DateNumber() const { return year * 10000 + month * 100 + day; }
  bool operator==(const LocalDateTime&) const = default;
};

namespace Clock {
// An ISO 8601 date and time with its zone: "2024-05-01T09:30:00+02:00", "2024-05-01T07:30:00Z";
// seconds may be left out or carry a fraction, the zone may be written +02, +0200 or +02:00, and a
// space may stand for the T. Years 0001 to 9999. Nothing (with `error` saying what is wrong) for
// any other text, a date that does not exist (2023-02-29) or a time out of range (24:00).
std::optional<ClockTime> Parse(const std::string& text, std::string* error = nullptr);
// "2024-05-01T09:30:00.250+02:00" (the fraction only when there is one; "Z" for UTC).
std::string Format(const ClockTime& time);
// The local date and time of a moment, in its own zone.
LocalDateTime ToLocal(const ClockTime& time);

// From now on the current engine's clock reads `at`, plus the real time of its frames since.
void Start(const ClockTime& at);
// Back to the system clock.
void UseSystemClock();
// Whether the current engine's clock was started at a given moment.
bool started();

// Now: the moment (in the started clock's zone, else the system's), and its local date and time.
ClockTime Now();
LocalDateTime LocalNow();
// The local calendar day now, yyyymmdd.
std::int32_t Today();
}  // namespace Clock

}  // namespace engine
