#pragma once
// The headless front-end: no window, ever. Frames are drawn by the GL backend in an offscreen
// context (SDL's offscreen driver: EGL, Mesa's software rasteriser on machines without a GPU), so
// captures and screenshots are real pictures in CI too. Where no GL context can be made the null
// backend stands in, with a warning: the game runs the same, its pictures are blank.
#include <memory>

#include "engine/app/Window.h"

namespace engine {

// Never null.
std::unique_ptr<FrontEnd> OpenHeadless(const FrontEndOptions& options);

// Whether a display is there to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
bool HasDisplay();

}  // namespace engine
