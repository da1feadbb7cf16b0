#pragma once
// ISO 8601 times as the game writes them ("2026-12-26T18:00:08+01:00"), read back in tests.
#include <string>

namespace atelier::test {
// Seconds since the epoch of a local date and time with its offset from UTC; -1 when `text` is not
// one.
long long EpochOfIso8601(const std::string& text);
}  // namespace atelier::test
