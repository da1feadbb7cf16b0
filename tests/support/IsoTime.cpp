/*
 * Turns ISO 8601 text into epoch seconds by reading its fields as if they were UTC and then taking
 * off the offset.
 */
#include "tests/support/IsoTime.h"

#include <ctime>
#include <regex>

namespace atelier::test {

long long EpochOfIso8601(const std::string& text) {
  std::smatch m;
  if (!std::regex_match(text, m, std::regex(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)([+-])(\d\d):(\d\d))"))) return -1;
  std::tm t{};
  t.tm_year = std::stoi(m[1]) - 1900;
  t.tm_mon = std::stoi(m[2]) - 1;
  t.tm_mday = std::stoi(m[3]);
  t.tm_hour = std::stoi(m[4]);
  t.tm_min = std::stoi(m[5]);
  t.tm_sec = std::stoi(m[6]);
  // +01:00 gives 3600, so 18:00:08 counts as 17:00:08 UTC.
  const long long offset = (m[7] == "+" ? 1 : -1) * (std::stoll(m[8]) * 3600 + std::stoll(m[9]) * 60);
  return static_cast<long long>(timegm(&t)) - offset;
}

}  // namespace atelier::test
