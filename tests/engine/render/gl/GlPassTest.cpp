// The passes over a camera's items: outlines around highlighted renderers, and paintables drawn
// through their paint masks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/platform/outline/Outline.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/platform/painting/PaintBrush.h"
#include "engine/platform/painting/PaintableTexture.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace atelier::test {
namespace {

using namespace engine;

class GlPassTest : public GlSceneTest {
 protected:
  static constexpr int kPixelTolerance = 8;  // rims and overlays blend with what is under them
};

TEST_F(GlPassTest, OutlinedCubeHasARimAroundItsSilhouetteWhileTheSwitchIsOn) {
  MakeCamera({0, 0, 1, 1});
  GameObject* cube = MakeMeshObject("Cube", MakeCube(1.0f), MakeMaterial({0, 1, 0, 1}, "Unlit"), {0, 0, 0});
  auto* outline = cube->AddComponent<Outline>();
  outline->color = {1, 0, 0, 1};
  outline->width = 6;

  // The front face's edge, and a point 3 px outside it (inside the 6 px rim).
  const int cx = width / 2, cy = height / 2;
  const int edge = static_cast<int>(0.5f * PixelsPerUnit(height, 4.5f));
  const struct {
    bool on;
    bool rim;
  } cases[] = {{true, true}, {false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on ? "switch on" : "switch off");
    OutlineService::SetEnabled(c.on);
    world->Frame();
    auto px = ReadScreen();
    EXPECT_PIXEL(Pixel(px, cx, cy), 0, 255, 0);  // the cube itself stays on top
    EXPECT_PIXEL(Pixel(px, cx + edge + 25, cy), 0, 0, 255);
    const Rgba around[] = {Pixel(px, cx + edge + 3, cy), Pixel(px, cx - edge - 3, cy), Pixel(px, cx, cy + edge + 3),
                           Pixel(px, cx, cy - edge - 3)};
    for (const Rgba& p : around) {
      if (c.rim) EXPECT_PIXEL(p, 255, 0, 0);
      else EXPECT_PIXEL(p, 0, 0, 255);
    }
    int red = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) red += NearPixel(Pixel(px, x, y), 255, 0, 0, kPixelTolerance) ? 1 : 0;
    if (c.rim) EXPECT_GT(red, 4 * edge);
    else EXPECT_EQ(red, 0);
  }
}

TEST_F(GlPassTest, RimKeepsItsWidthInPixelsWithDistance) {
  MakeCamera({0, 0, 1, 1});
  for (float z : {0.0f, 5.0f, 15.0f}) {
    SCOPED_TRACE(z);
    GameObject* cube = MakeMeshObject("Cube", MakeCube(1.0f), MakeMaterial({0, 1, 0, 1}, "Unlit"), {0, 0, z});
    auto* outline = cube->AddComponent<Outline>();
    outline->color = {1, 0, 0, 1};
    outline->width = 6;
    world->Frame();
    const int edge = static_cast<int>(0.5f * PixelsPerUnit(height, 4.5f + z));
    auto px = ReadScreen();
    // Hard edges too: the rim is closed up to the silhouette and about 6 px wide.
    for (int d = 1; d <= 5; ++d) EXPECT_PIXEL(Pixel(px, width / 2 + edge + d, height / 2), 255, 0, 0) << d;
    EXPECT_PIXEL(Pixel(px, width / 2 + edge + 12, height / 2), 0, 0, 255);
    Object::Destroy(cube);
    world->Frame();
  }
}

TEST_F(GlPassTest, DisabledOutlineDrawsNoRim) {
  MakeCamera({0, 0, 1, 1});
  GameObject* cube = MakeMeshObject("Cube", MakeCube(1.0f), MakeMaterial({0, 1, 0, 1}, "Unlit"), {0, 0, 0});
  auto* outline = cube->AddComponent<Outline>();
  outline->color = {1, 0, 0, 1};
  outline->width = 6;
  outline->SetEnabled(false);
  world->Frame();
  const int edge = static_cast<int>(0.5f * PixelsPerUnit(height, 4.5f));
  EXPECT_PIXEL(ScreenPixel(width / 2 + edge + 3, height / 2), 0, 0, 255);
}

TEST_F(GlPassTest, PaintableShowsItsColourWhereUnpaintedAndTheBackgroundWherePainted) {
  MakeCamera({0, 0, 1, 1});
  GameObject* quad = MakeMeshObject("Crumples", MakeQuad(2, 2), MakeMaterial({1, 1, 0, 1}, "Unlit"), {0, 0, 0});
  auto* paint = quad->AddComponent<PaintableTexture>();
  paint->SetResolution(64);

  // uv (0.25, 0.5) is half a unit left of the centre, (0.75, 0.5) half a unit right.
  const int cx = width / 2, cy = height / 2;
  const int half = static_cast<int>(0.5f * PixelsPerUnit(height, 5.0f));
  world->Frame();
  EXPECT_PIXEL(ScreenPixel(cx - half, cy), 255, 255, 0);
  EXPECT_PIXEL(ScreenPixel(cx + half, cy), 255, 255, 0);

  PaintBrush brush;  // the iron's: red channel, added at full strength
  brush.hardness = 1.0f;
  ASSERT_TRUE(paint->Stamp({0.25f, 0.5f}, brush));
  world->Frame();
  auto px = ReadScreen();
  EXPECT_PIXEL(Pixel(px, cx - half, cy), 0, 0, 255);
  EXPECT_PIXEL(Pixel(px, cx + half, cy), 255, 255, 0);
  EXPECT_PIXEL(Pixel(px, cx, cy + half), 255, 255, 0);

  // A cleared mask is a new version: the overlay is back.
  paint->Clear();
  world->Frame();
  EXPECT_PIXEL(ScreenPixel(cx - half, cy), 255, 255, 0);
}

}  // namespace
}  // namespace atelier::test
