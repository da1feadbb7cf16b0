#pragma once
// StuckWatch: tells when the autoplay bot stops getting anywhere. The bot describes where it is as
// a progress mark (its phase, the step and garment the game is on, its attempts, the ratings so
// far); every change of the mark is progress. A mark that stays the same for `limit` seconds of
// game time means the game no longer answers the finger: the run ends there.
#include <cstdint>

class StuckWatch {
 public:
  explicit StuckWatch(double limitSeconds) : limit_(limitSeconds) {}

  // Records the mark seen at `now` (game seconds).
  void Observe(std::uint64_t mark, double now);
  // Whether the mark has not changed for the limit or longer.
  bool stuck(double now) const { return seen_ && now - since_ >= limit_; }
  // Seconds the current mark has held.
  double idle(double now) const { return seen_ ? now - since_ : 0.0; }
  double limit() const { return limit_; }

  // Combines the parts of a mark (order matters).
  static std::uint64_t Mix(std::uint64_t mark, std::uint64_t part);

 private:
  double limit_;
  std::uint64_t mark_ = 0;
  double since_ = 0;
  bool seen_ = false;
};
