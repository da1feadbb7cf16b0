/*
 * Keeps one optional override that wins over the system clock for as long as it holds a value.
 */
#include "game/meta/MetaClock.h"

#include <chrono>

namespace Quillon::Meta::MetaClock {

namespace {
std::optional<int64_t>& Override() {
  static std::optional<int64_t> value;
  return value;
}
}  // namespace

int64_t NowUtcSeconds() {
  // The optional is tested, not its number, so an override of 0 counts too.
  if (Override()) return *Override();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SetNowForTests(std::optional<int64_t> seconds) { Override() = seconds; }

}  // namespace Quillon::Meta::MetaClock
