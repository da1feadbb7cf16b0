/*
 * Supplies the current date and time, either from the system clock or from a chosen moment that
 * advances with the engine's real time. A moment is held as UTC milliseconds plus a zone offset;
 * Parse and Format convert it from and to ISO 8601 text, and ToLocal splits it into calendar
 * fields. Start stores the chosen moment in the current engine's module, and Now falls back to the
 * system clock when there is no engine or no started clock. The calendar conversions work on whole
 * days counted from 1970-01-01.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>  // Required for: localtime_r (the system's zone and its summer time)

#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr std::int64_t kMillisPerDay = 86'400'000;
constexpr int kMaxOffsetMinutes = 18 * 60;  // the widest zone offset ISO 8601 allows

// Days since 1970-01-01 of a proleptic Gregorian date, and back (era arithmetic: exact for every
// year of the calendar, no table).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the previous year. 1970-01-01 becomes year 1969, era 4, year 369 of the era and day 306,
  // giving 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int* y, int* m, int* d) {
  z += 719468;
  // 146097 is the number of days in 400 Gregorian years. The adjustment for negative values makes
  // the division round down, so the day within the era is never negative.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days accumulated so far before dividing by 365; without that, days late in
  // the era would land in a later year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

// The month must already be 1 to 12, since it indexes the table. 2000 is a leap year and 1900 is
// not.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Floor division and modulo (moments before 1970 are negative).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `count` digits at `pos`.
bool Digits(const std::string& s, size_t& pos, int count, int* out) {
  // On failure neither the position nor the output changes; the position moves only after all the
  // digits have been read.
  if (pos + static_cast<size_t>(count) > s.size()) return false;
  int v = 0;
  for (int i = 0; i < count; ++i) {
    const char c = s[pos + static_cast<size_t>(i)];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += static_cast<size_t>(count);
  *out = v;
  return true;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Reads the text from left to right, then checks the ranges, and writes to the output only when
// everything has passed. The error text names the first problem found.
bool ParseInto(const std::string& s, ClockTime* out, std::string* error) {
  size_t p = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, millis = 0;
  // Each length check comes before the character it guards, and the short-circuit order also moves
  // the position along.
  if (!Digits(s, p, 4, &y) || p >= s.size() || s[p++] != '-' || !Digits(s, p, 2, &mo) || p >= s.size() ||
      s[p++] != '-' || !Digits(s, p, 2, &d))
    return Fail(error, "expected the date as YYYY-MM-DD");
  if (p >= s.size() || (s[p] != 'T' && s[p] != 't' && s[p] != ' ')) return Fail(error, "expected T and the time after the date");
  ++p;
  if (!Digits(s, p, 2, &h) || p >= s.size() || s[p++] != ':' || !Digits(s, p, 2, &mi))
    return Fail(error, "expected the time as hh:mm or hh:mm:ss");
  if (p < s.size() && s[p] == ':') {
    ++p;
    if (!Digits(s, p, 2, &sec)) return Fail(error, "expected two digits of seconds");
    if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
      ++p;
      int digits = 0;
      // Digits beyond the third are consumed but dropped, so .1239 gives 123 ms.
      for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p, ++digits)
        if (digits < 3) millis = millis * 10 + (s[p] - '0');
      if (digits == 0) return Fail(error, "expected digits after the decimal point of the seconds");
      // Scales short fractions up to milliseconds: .5 is read as 5 and becomes 500.
      for (int i = digits; i < 3; ++i) millis *= 10;
    }
  }
  // The zone.
  int offsetMinutes = 0;
  if (p >= s.size()) return Fail(error, "the time needs its zone: Z or an offset such as +02:00");
  if (s[p] == 'Z' || s[p] == 'z') {
    ++p;
  } else if (s[p] == '+' || s[p] == '-') {
    const int sign = s[p++] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!Digits(s, p, 2, &oh)) return Fail(error, "expected the zone offset as +hh, +hhmm or +hh:mm");
    if (p < s.size() && s[p] == ':') ++p;
    if (p < s.size() && !Digits(s, p, 2, &om)) return Fail(error, "expected the zone offset as +hh, +hhmm or +hh:mm");
    if (om > 59) return Fail(error, "the zone offset's minutes must be 00 to 59");
    // The sign applies to hours and minutes together, so -05:30 gives -330.
    offsetMinutes = sign * (oh * 60 + om);
    if (offsetMinutes > kMaxOffsetMinutes || offsetMinutes < -kMaxOffsetMinutes)
      return Fail(error, "the zone offset must be within 18 hours of UTC");
  } else {
    return Fail(error, "the time needs its zone: Z or an offset such as +02:00");
  }
  if (p != s.size()) return Fail(error, "unexpected text after the zone");
  if (y < 1) return Fail(error, "the year must be 0001 to 9999");
  if (mo < 1 || mo > 12) return Fail(error, "the month must be 01 to 12");
  // The month check must come first because DaysInMonth does not check its index.
  if (d < 1 || d > DaysInMonth(y, mo))
    return Fail(error, "day " + std::to_string(d) + " does not exist in month " + std::to_string(mo) + " of " +
                           std::to_string(y));
  if (h > 23 || mi > 59 || sec > 59) return Fail(error, "the time must be 00:00:00 to 23:59:59");
  const std::int64_t localMillis =
      DaysFromCivil(y, mo, d) * kMillisPerDay + ((h * 60 + mi) * 60 + sec) * 1000LL + millis;
  out->utcOffsetSeconds = offsetMinutes * 60;
  // Local time is ahead of UTC by the offset, so the offset is subtracted: 1970-01-01T02:00+02:00
  // gives 7,200,000 - 7,200,000 = 0.
  out->unixMilliseconds = localMillis - static_cast<std::int64_t>(out->utcOffsetSeconds) * 1000;
  return true;
}

// The clock of one engine: the moment it was started at and the engine's real time then.
class ClockModule : public EngineModule {
 public:
  bool started = false;
  ClockTime start;
  double startRealtime = 0;
};

double EngineRealtime(Engine& engine) { return engine.time().realtimeSinceStartup; }

ClockTime SystemNow() {
  using namespace std::chrono;
  const std::int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Rounds down so that a moment before 1970 falls in the second that contains it; plain division
  // would round towards zero.
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(ms, 1000));
  std::tm local{};
  localtime_r(&seconds, &local);
  // The offset is looked up for this very moment, so it follows summer time changes between calls.
  return {ms, static_cast<std::int32_t>(local.tm_gmtoff)};
}

}  // namespace

namespace Clock {

std::optional<ClockTime> Parse(const std::string& text, std::string* error) {
  ClockTime t;
  if (!ParseInto(text, &t, error)) return std::nullopt;
  return t;
}

LocalDateTime ToLocal(const ClockTime& time) {
  const std::int64_t local = time.unixMilliseconds + static_cast<std::int64_t>(time.utcOffsetSeconds) * 1000;
  // With floor division the time of day stays between 0 and 86,399,999. One millisecond before
  // 1970 in UTC gives day -1 and 86,399,999, which is 1969-12-31 23:59:59.999.
  const std::int64_t days = FloorDiv(local, kMillisPerDay);
  const std::int64_t ofDay = local - days * kMillisPerDay;
  LocalDateTime out;
  CivilFromDays(days, &out.year, &out.month, &out.day);
  out.hour = static_cast<int>(ofDay / 3'600'000);
  out.minute = static_cast<int>(ofDay / 60'000 % 60);
  out.second = static_cast<int>(ofDay / 1000 % 60);
  out.millisecond = static_cast<int>(ofDay % 1000);
  out.utcOffsetSeconds = time.utcOffsetSeconds;
  return out;
}

std::string Format(const ClockTime& time) {
  const LocalDateTime t = ToLocal(time);
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                        t.second);
  std::string out(buffer, static_cast<size_t>(n));
  // Milliseconds are written only when non-zero, padded to three digits so that 7 reads .007.
  if (t.millisecond) {
    std::snprintf(buffer, sizeof buffer, ".%03d", t.millisecond);
    out += buffer;
  }
  if (time.utcOffsetSeconds == 0) return out + "Z";
  const int minutes = time.utcOffsetSeconds / 60;
  // The sign is printed separately, so hours and minutes must come from the absolute value: -330
  // becomes -05:30.
  const int absMinutes = minutes < 0 ? -minutes : minutes;
  std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", minutes < 0 ? '-' : '+', absMinutes / 60, absMinutes % 60);
  return out + buffer;
}

// Needs a current engine. Calling it again replaces the moment and restarts the elapsed time from
// zero.
void Start(const ClockTime& at) {
  Engine& engine = Engine::Current();
  ClockModule& clock = engine.Module<ClockModule>();
  clock.started = true;
  clock.start = at;
  clock.startRealtime = EngineRealtime(engine);
}

void UseSystemClock() {
  // Uses FindModule so that going back to the system clock does not create a module just to switch
  // it off.
  if (Engine* engine = Engine::TryCurrent())
    if (ClockModule* clock = engine->FindModule<ClockModule>()) clock->started = false;
}

bool started() {
  Engine* engine = Engine::TryCurrent();
  ClockModule* clock = engine ? engine->FindModule<ClockModule>() : nullptr;
  return clock && clock->started;
}

ClockTime Now() {
  Engine* engine = Engine::TryCurrent();
  ClockModule* clock = engine ? engine->FindModule<ClockModule>() : nullptr;
  if (!clock || !clock->started) return SystemNow();
  const double elapsed = EngineRealtime(*engine) - clock->startRealtime;
  ClockTime now = clock->start;
  // Half a millisecond is added away from zero because the cast truncates: 0.0167 s is 16.7 ms,
  // plus 0.5 is 17.2, stored as 17. The offset stays the one given to Start, however long the
  // engine runs.
  now.unixMilliseconds += static_cast<std::int64_t>(elapsed * 1000.0 + (elapsed >= 0 ? 0.5 : -0.5));
  return now;
}

LocalDateTime LocalNow() { return ToLocal(Now()); }

// Taken from the local fields, so the date changes at midnight in the clock's zone, not at
// midnight UTC.
std::int32_t Today() { return LocalNow().DateNumber(); }

}  // namespace Clock

}  // namespace engine
