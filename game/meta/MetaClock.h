#pragma once
// Wall time of the meta (passive earnings): whole seconds since 1970-01-01 00:00 UTC.
#include <cstdint>
#include <optional>

namespace Quillon::Meta::MetaClock {

// WAITS FOR EngineClock: the engine's wall clock (with --clock) is read here instead of the device clock.
int64_t NowUtcSeconds();
// Tests set the time the meta reads; nullopt goes back to the device clock.
void SetNowForTests(std::optional<int64_t> seconds);

}  // namespace Quillon::Meta::MetaClock
