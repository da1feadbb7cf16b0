/*
 * Sends the finger's events to the engine and keeps its position and state beside them. Follow
 * queues a path that Tick plays while the finger is down; Down and Up both drop it.
 */
#include "game/bot/BotFinger.h"

#include <algorithm>

#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"

using engine::Vector2;

Vector2 BotFinger::ClampToScreen(Vector2 screen) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The inner max keeps the clamp's bounds in order on a screen without size: width 0 gives 0.5
  // for both.
  return {std::clamp(screen.x, 0.5f, std::max(0.5f, w - 0.5f)), std::clamp(screen.y, 0.5f, std::max(0.5f, h - 0.5f))};
}

void BotFinger::Down(Vector2 screen) {
  path_.clear();
  next_ = 0;
  position_ = ClampToScreen(screen);
  engine::InputEvents::PointerDown(position_, 0);
  down_ = true;
  framesDown_ = 0;
}

void BotFinger::MoveTo(Vector2 screen) {
  if (!down_) return;
  position_ = ClampToScreen(screen);
  engine::InputEvents::PointerMove(position_, 0);
}

void BotFinger::Up() {
  path_.clear();
  next_ = 0;
  if (!down_) return;
  engine::InputEvents::PointerUp(position_, 0);
  down_ = false;
}

void BotFinger::Follow(std::vector<Vector2> path) {
  path_ = std::move(path);
  next_ = 0;
}

bool BotFinger::Tick() {
  // Counted before the early return, so a finger resting without a path ages too.
  if (down_) ++framesDown_;
  if (!down_ || next_ >= path_.size()) return false;
  MoveTo(path_[next_++]);
  return true;
}
