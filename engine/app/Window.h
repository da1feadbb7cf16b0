#pragma once
// Front-ends: where the application's frames go. The window front-end opens a resizable SDL2 window
// with the GL backend, turns the window's events into input (the mouse is finger 0; the wheel and
// the +/- keys pinch around the pointer with two synthetic fingers; real touches pass through;
// typed text reaches input fields) and quits the engine when the window is closed. The headless
// front-end (engine/app/Headless.h) renders offscreen, or not at all.
//
// Opening a front-end installs its render backend and the font's text measurer in the current
// engine; the application calls PollEvents before every frame and Present after it.
#include <memory>
#include <string>

namespace engine {

struct FrontEndOptions {
  int width = 540;  // pixels (portrait by default)
  int height = 960;
  std::string title = "Atelier";
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // "window", "offscreen" (headless with GL) or "null" (headless without pictures).
  virtual const char* name() const = 0;
  // Window and input events of the coming frame.
  virtual void PollEvents() {}
  // Shows the frame just drawn.
  virtual void Present() {}
  // Writes the last frame (the screen) as a PNG; false with an error in the log.
  bool SaveScreenshot(const std::string& path);
};

// Null with `error` set when no window can be opened (no display, no GL 3.3).
std::unique_ptr<FrontEnd> OpenWindow(const FrontEndOptions& options, std::string* error);

}  // namespace engine
