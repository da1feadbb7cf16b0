#pragma once
// AccessoryStepPlayer: the bot's accessory step, played on the item panel by finger. Once the panel
// is open and the camera still, it taps each tab in turn; in each of the tab's rows (the grid of an
// accessory tab; the patterns, then the swatches of a pattern-and-colour tab) it taps one of the
// cells it can see: the cheapest locked item its coins pay for; else a locked item offered for a
// video (the video plays as the ads policy says, and the bot waits for it); else a free cell other
// than the chosen one and "None"; else it keeps the chosen one. Each pick goes into the report
// with how it was paid. Then it taps the finish button; the conductor waits for the level's
// ending. In a scene without an item panel the step is as far as the game goes.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/bot/StepPlayer.h"

namespace engine {
class GameObject;
}
class ItemCell;
class ItemSelection;

class AccessoryStepPlayer : public StepPlayer {
 public:
  using StepPlayer::StepPlayer;

  static constexpr int kTapFrames = 3;        // frames the finger rests on a cell or a tab
  static constexpr int kRebuildFrames = 3;    // frames after a tap before the panel is read again
  static constexpr double kVideoStart = 0.5;  // seconds a video may take to start
  static constexpr double kVideoGone = 1.5;   // seconds without an ad before a video counts as not paid

  void Reset() override;
  void Begin() override;
  void Play() override;
  std::uint64_t Mark(std::uint64_t mark) const override;
  std::string Where() const override;

 private:
  enum class Act { WaitPanel, Tab, Row, Tapped, Video, Finish, Done };
  enum class Row { Grid, Patterns, Swatches };

  // Taps the rect of `object`'s transform at its centre.
  void Tap(const engine::GameObject* object);
  // Picks and taps a cell of the current row, or records the chosen one.
  void PlayRow();
  // After the tab's rows: the next tab, or the finish button.
  void NextRow();
  void Record(const ItemCell& cell, const char* paid);

  engine::Ref<ItemSelection> panel_;
  Act act_ = Act::WaitPanel;
  int tab_ = -1;
  Row row_ = Row::Grid;
  engine::Ref<ItemCell> tapped_;
  const char* paid_ = "free";
  bool videoTried_ = false;  // in the current row
  double since_ = 0;         // start of the wait after a tap or a video request
  double adSeenAt_ = 0;      // the last time an ad was on screen while waiting for a video
  int frames_ = 0;
  int picks_ = 0;
};
