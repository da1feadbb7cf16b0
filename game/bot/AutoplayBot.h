#pragma once
// AutoplayBot: plays the level of the stored progress the way a player does, through the finger
// alone (`atelier --autoplay N`). After every frame it looks at the scene (the camera, the anchors,
// the gauge, the iron, the rating label, the game state) and decides the finger's next event: a
// tap on the menu's play button, an anchor dragged onto its target, a hold until the gauge reaches
// the target fill, strokes that sweep the iron over the crumpled overlay. It never calls a game
// operation; it only reads positions and state.
//
// It is the conductor: it finds the level, taps through the menu, waits until the game takes
// input and hands each step to the player of its kind (AdjustStepPlayer, ResizeStepPlayer,
// SmoothStepPlayer, AccessoryStepPlayer), which share a BotSession with it; after the last step
// LevelEndPlayer plays the pose, the shutter, the success screen and its continue, until the next
// level's menu shows. One printed line per step (action, ratings and the accessory step's picks), a
// summary line per level, and the JSON report of AutoplayRunReport when a path is given. When the game stops
// answering (no progress for `stuckSeconds` of game time, or an objective that cannot be placed)
// the run ends there with kExitStuck; a report file that cannot be written gives kExitReportFailed.
//
// Driven from the application's after-frame hook (game/Main.cpp); it lives outside the scenes, so
// it survives the boot's scene load and finds the level's objects again every frame.
#include <memory>
#include <string>

#include "game/bot/AutoplayReport.h"

class AutoplayBot {
 public:
  static constexpr int kExitReached = 0;
  static constexpr int kExitReportFailed = 1;  // played, but the report file could not be written
  static constexpr int kExitStuck = 3;
  static constexpr double kStuckSeconds = 60.0;

  struct Options {
    int levels = 1;  // to play, each to the next level's menu
    std::string reportPath;  // empty: no report file
    double stuckSeconds = kStuckSeconds;
    bool print = true;  // the per-step and summary lines on stdout
    bool playEnd = true;  // false: the run ends at the level's ending (the end pose), in GAME
  };

  explicit AutoplayBot(Options options);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Once per frame, after the frame ran: the finger events it queues reach the next frame.
  void Tick();
  // Reached as far as the game goes, or stuck: the run can end.
  bool done() const;
  bool stuck() const;
  int exitCode() const;
  // Ends the bot's run (a run cut short before done() counts as stuck): lifts the finger, fills in
  // the final state, prints the summary and writes the report. Once; later calls do nothing.
  void Finish();
  // The level played last (the one being played while running).
  const AutoplayReport& report() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};
