/*
 * Drives a TestWorld through a real SDL window. Open has to succeed first, because each Frame
 * polls and presents that window. Push queues an event and runs a frame so that PollEvents can
 * pick it up; Click, Key and Type are built on Push.
 */
#include "tests/game/support/WindowPlayer.h"

#include <gtest/gtest.h>

#include "engine/app/Headless.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/UISystem.h"

namespace atelier::test {

bool WindowPlayer::Open(const std::string& title, std::string* why, int width, int windowHeight) {
  if (!engine::HasDisplay()) {
    *why = "no display (DISPLAY, WAYLAND_DISPLAY): the window is not tried";
    return false;
  }
  std::string error;
  height = windowHeight;
  window = engine::OpenWindow({width, height, title}, &error);
  if (!window) *why = "no window: " + error;
  return window != nullptr;
}

void WindowPlayer::Frame() {
  window->PollEvents();
  world.Frame();
  window->Present();
}

void WindowPlayer::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void WindowPlayer::Push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  Frame();
}

void WindowPlayer::Click(const std::string& name) {
  const engine::InputEvents::TapTarget target = engine::UISystem::FindTapTarget(name);
  ASSERT_TRUE(target.found) << target.problem;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(target.screen.x);
    // SDL counts y from the top, the engine from the bottom: in a window 480 high, y 180 becomes
    // 300.
    e.button.y = height - static_cast<int>(target.screen.y);
    Push(e);
  }
  Frames(2);
}

void WindowPlayer::Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  Push(e);
  e.type = SDL_KEYUP;
  Push(e);
}

void WindowPlayer::Type(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Text longer than the event's fixed buffer is cut off, so long input needs several calls.
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  Push(e);
}

}  // namespace atelier::test
