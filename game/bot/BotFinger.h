#pragma once
// BotFinger: the autoplay bot's one finger. Each call queues a touch event for the next frame's
// input phase (engine InputEvents, finger 0, which also drives the mouse's left button), exactly as
// the window does for a real finger; a queued path plays one move per frame. Positions are screen
// pixels kept inside the screen.
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"

class BotFinger {
 public:
  void Down(engine::Vector2 screen);
  void MoveTo(engine::Vector2 screen);
  // Lifts where the finger is; nothing when it is not down.
  void Up();
  // Moves through `path`, one point per Tick.
  void Follow(std::vector<engine::Vector2> path);
  // Plays the next point of the path; false when there was none.
  bool Tick();

  bool down() const { return down_; }
  bool following() const { return next_ < path_.size(); }
  engine::Vector2 position() const { return position_; }
  // Frames since the finger last went down (counted by Tick).
  int framesDown() const { return framesDown_; }

  // Inside the screen, half a pixel from its edges.
  static engine::Vector2 ClampToScreen(engine::Vector2 screen);

 private:
  std::vector<engine::Vector2> path_;
  size_t next_ = 0;
  engine::Vector2 position_;
  bool down_ = false;
  int framesDown_ = 0;
};
