#pragma once
// Screen: the size in pixels of the window (or of the headless frame). The application sets it;
// input positions, cameras and the UI canvases read it. Default 540 × 960 (portrait).
#include "engine/math/Vector.h"

namespace engine::Screen {

int width();
int height();
// Ignored with an error when either side is not positive.
void SetSize(int width, int height);

// Viewport (0..1, origin bottom-left) to screen pixels and back.
Vector2 ViewportToScreenPoint(Vector2 viewport);
Vector2 ScreenToViewportPoint(Vector2 screen);

}  // namespace engine::Screen
