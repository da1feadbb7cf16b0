// The window front-end turns SDL's events into the game's input: the mouse is finger 0, the wheel
// pinches with two synthetic fingers, typed text reaches input fields, closing quits. Needs a
// display (skipped without one, as in CI); events are pushed into SDL's queue as the window would
// receive them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/Headless.h"
#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using namespace engine;

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(GlWindowTest, MouseIsTheFingerTheWheelPinchesTextArrivesAndClosingQuits) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (DISPLAY, WAYLAND_DISPLAY): the window is not tried";
  TestWorld world;
  std::string error;
  std::unique_ptr<FrontEnd> window = OpenWindow({270, 480, "atelier-test"}, &error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  ASSERT_EQ(Screen::width(), 270);
  ASSERT_EQ(Screen::height(), 480);
  auto frame = [&] {
    window->PollEvents();
    world.Frame();
    window->Present();
  };

  // Window points have their origin top-left; screen pixels bottom-left.
  Push(Button(SDL_MOUSEBUTTONDOWN, 100, 80));
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 400));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 120;
  move.motion.y = 100;
  move.motion.state = SDL_BUTTON_LMASK;
  Push(move);
  frame();
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 380));
  Push(Button(SDL_MOUSEBUTTONUP, 120, 100));
  frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // Two wheel steps: two fingers go down around the pointer, then spread apart.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  Push(wheel);
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  float start = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
  Push(wheel);
  frame();
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_GT(Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position), start * 1.2f);
  EXPECT_EQ((Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f, Vector2(120, 380));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "\xC3\xA9t\xC3\xA9");
  Push(text);
  frame();
  EXPECT_EQ(Input::inputString(), "\xC3\xA9t\xC3\xA9");

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  window->PollEvents();
  EXPECT_TRUE(world.engine().quitRequested());
}

}  // namespace
}  // namespace atelier::test
