#pragma once
// A player at a real window: the test's engine drawn into an SDL window, the mouse and keyboard
// pushed through SDL's event queue as the window would receive them. Needs a display; Open says
// why not when there is none.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

struct WindowPlayer {
  // False with `why` set when no window can be opened (no display, no driver).
  bool Open(const std::string& title, std::string* why, int width = 270, int height = 480);
  void Frame();
  void Frames(int n);
  void Push(SDL_Event e);
  // A left click on the centre of a shown UI object, pressed and released on two frames.
  void Click(const std::string& name);
  void Key(SDL_Keycode key);
  void Type(const char* text);

  TestWorld world;
  std::unique_ptr<engine::FrontEnd> window;
  int height = 0;
};

}  // namespace atelier::test
