// The null backend keeps the cameras' clears: what a read-back sees is every clear in drawing
// order, each within its camera's pixel rect.
#include "engine/render/null/NullBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"

using namespace engine;

namespace {

CameraFrame Clear(int x, int y, int w, int h, Color c) {
  CameraFrame v;
  v.targetWidth = 8;
  v.targetHeight = 4;
  v.x = x;
  v.y = y;
  v.width = w;
  v.height = h;
  v.clearFlags = CameraClearFlags::SolidColor;
  v.background = c;
  return v;
}

// A frame of an 8 × 4 screen drawing `cameras` in order.
void Draw(NullBackend& b, std::vector<CameraFrame> cameras) {
  FrameDescription frame;
  frame.screenWidth = 8;
  frame.screenHeight = 4;
  frame.cameras = std::move(cameras);
  b.DrawFrame(frame);
}

std::array<std::uint8_t, 4> Pixel(NullBackend& b, int x, int y) {
  std::array<std::uint8_t, 4> px{};
  EXPECT_TRUE(b.ReadPixels(nullptr, x, y, 1, 1, px.data()));
  return px;
}

using Px = std::array<std::uint8_t, 4>;

}  // namespace

TEST(NullBackend, ClearsLandInDrawingOrderWithinTheirRects) {
  NullBackend b;
  Draw(b, {Clear(0, 0, 8, 4, Color(1, 0, 0, 1)),
           Clear(2, 1, 3, 2, Color(0, 0, 1, 1)),      // a small viewport over it
           Clear(6, 3, 10, 10, Color(0, 1, 0, 1))});  // clipped to the surface
  EXPECT_EQ(Pixel(b, 0, 0), (Px{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(b, 2, 1), (Px{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(b, 4, 2), (Px{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(b, 5, 2), (Px{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(b, 7, 3), (Px{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(b, 6, 2), (Px{255, 0, 0, 255}));

  // A later whole-surface clear covers everything; a camera that does not clear keeps it.
  CameraFrame keep = Clear(0, 0, 8, 4, Color(0, 0, 0, 1));
  keep.clearFlags = CameraClearFlags::Nothing;
  Draw(b, {Clear(0, 0, 8, 4, Color(1, 1, 1, 1)), keep});
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(b, x, 3), (Px{255, 255, 255, 255})) << x;
}

TEST(NullBackend, ManyViewportClearsBeforeAReadAllCount) {
  NullBackend b;
  // More clears than are kept waiting: each column its own shade.
  std::vector<CameraFrame> cameras;
  for (int frame = 0; frame < 3; ++frame)
    for (int x = 0; x < 8; ++x) cameras.push_back(Clear(x, 0, 1, 4, Color(x / 255.0f, frame / 255.0f, 0, 1)));
  Draw(b, std::move(cameras));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(b, x, 1), (Px{static_cast<std::uint8_t>(x), 2, 0, 255})) << x;
}
