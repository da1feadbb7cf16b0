#pragma once
// StepPlayer: how the autoplay bot plays one kind of step, through the finger alone. AutoplayBot,
// the conductor, keeps one player per kind (AdjustStepPlayer, ResizeStepPlayer, SmoothStepPlayer,
// AccessoryStepPlayer) and hands each step to the player of its action; the player reads the
// scene, moves the finger and reports ratings, a stop or the end of the run through the session.
#include <cstdint>
#include <string>

class BotSession;

class StepPlayer {
 public:
  explicit StepPlayer(BotSession& session) : s_(session) {}
  virtual ~StepPlayer() = default;
  StepPlayer(const StepPlayer&) = delete;
  StepPlayer& operator=(const StepPlayer&) = delete;

  // A new step begins, of whatever kind: what the last one left is forgotten.
  virtual void Reset() {}
  // A step of this kind begins (the session waits for a still camera).
  virtual void Begin() {}
  // Once per frame of the step, after the frame ran; the finger's events reach the next frame.
  virtual void Play() {}
  // The step or the run is over: let go of what watched the game.
  virtual void End() {}
  // Mixes what counts as progress within the step into the stuck watch's mark.
  virtual std::uint64_t Mark(std::uint64_t mark) const { return mark; }
  // Where within the step the bot is, for the stuck reason (", objective 2"), or empty.
  virtual std::string Where() const { return {}; }

 protected:
  BotSession& s_;
};
