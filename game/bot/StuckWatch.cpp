#include "game/bot/StuckWatch.h"

void StuckWatch::Observe(std::uint64_t mark, double now) {
  if (!seen_ || mark != mark_) {
    mark_ = mark;
    since_ = now;
    seen_ = true;
  }
}

std::uint64_t StuckWatch::Mix(std::uint64_t mark, std::uint64_t part) {
  // FNV-1a over the part's bytes: a changed part changes the mark.
  constexpr std::uint64_t kPrime = 1099511628211ull;
  if (mark == 0) mark = 14695981039346656037ull;
  for (int i = 0; i < 8; ++i) {
    mark ^= (part >> (i * 8)) & 0xffu;
    mark *= kPrime;
  }
  return mark;
}
