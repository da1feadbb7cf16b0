// Capture: a camera drawn once into a temporary target of the asked size and read back, with the
// camera and the active target given back as they were; the GL backend's picture of a scene, the
// null backend's clear colour, and the screen as last drawn.
#include "engine/render/Capture.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/gl/GlTestScene.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using namespace engine;

// Turns 0 to 1 channels into 0 to 255 integers. The cast truncates, so 0.5 is added to round to
// nearest: 0.5 * 255 = 127.5 becomes 128.
Rgba At(const Texture& t, int x, int y) {
  const Color c = t.GetPixel(x, y);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f),
          static_cast<int>(c.a * 255 + 0.5f)};
}

TEST(CaptureNull, TheNullBackendReadsTheClearColourAndTheCameraIsGivenBack) {
  TestWorld world;
  Screen::SetSize(540, 960);
  GameObject* go = world.Object("Photo camera");
  auto* camera = go->AddComponent<Camera>();
  camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
  // Depth would leave the colour alone, yet the picture below must come out red, so the capture
  // has to clear colour itself and then put this flag back.
  camera->SetClearFlags(CameraClearFlags::Depth);
  RenderTexture own(8, 8);
  // Three sizes are in play, 8 by 8, 4 by 4 and the asked 30 by 20, so a picture taken from the
  // wrong target shows up in its width and height.
  RenderTexture previous(4, 4);
  camera->SetTargetTexture(&own);
  RenderTexture::SetActive(&previous);

  std::unique_ptr<Texture> picture = Capture::RenderCamera(*camera, 30, 20, TextureFormat::RGB24, Color(1, 0, 0, 0.5f));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 30);
  EXPECT_EQ(picture->height(), 20);
  EXPECT_EQ(picture->format(), TextureFormat::RGB24);
  const Rgba p = At(*picture, 15, 10);
  EXPECT_EQ(p.r, 255) << "cleared to the colour asked for";
  EXPECT_EQ(p.a, 255) << "RGB keeps alpha at 1";
  EXPECT_EQ(camera->targetTexture(), &own);
  EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Depth);
  EXPECT_EQ(camera->backgroundColor(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(RenderTexture::active(), &previous);
  // previous is local to this test, so it must not stay active once the test ends.
  RenderTexture::SetActive(nullptr);

  EXPECT_EQ(Capture::RenderCamera(*camera, 0, -5, TextureFormat::RGBA32)->width(), 1) << "sizes below 1 count as 1";
}

using CaptureGl = GlSceneTest;

TEST_F(CaptureGl, ThePictureIsWhatTheCameraSeesAtTheAskedSizeNotTheScreens) {
  MakeCamera({0, 0, 0, 1});
  // The square covers the middle of the view but not its corners, so one pixel at the centre and
  // one at (2, 2) tell object from background.
  MakeMeshObject("Square", MakeQuad(1, 1), MakeMaterial({0, 1, 0, 1}, "Unlit"), {0, 0, 0});
  GameObject* go = world->Object("Photo camera");
  go->transform()->SetPosition({0, 0, -5});
  auto* photo = go->AddComponent<Camera>();
  // A disabled camera can still be captured, and it takes no part in the world frame drawn further
  // down.
  photo->SetEnabled(false);
  // White differs from the main camera's black, so a corner pixel tells which camera drew the
  // picture.
  photo->SetBackgroundColor({1, 1, 1, 1});

  // No colour is passed here, so the camera's own white background is used; the later capture
  // passes one and overrides it.
  std::unique_ptr<Texture> picture = Capture::RenderCamera(*photo, 100, 60, TextureFormat::RGBA32);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 100);
  EXPECT_EQ(picture->height(), 60);
  EXPECT_PIXEL_WITHIN(At(*picture, 50, 30), 0, 255, 0, 6);
  EXPECT_PIXEL_WITHIN(At(*picture, 2, 2), 255, 255, 255, 6);
  EXPECT_FALSE(photo->enabled());

  // Over a transparent background the empty parts have no alpha.
  std::unique_ptr<Texture> clear = Capture::RenderCamera(*photo, 100, 60, TextureFormat::RGBA32, Color(0, 0, 0, 0));
  EXPECT_EQ(At(*clear, 2, 2).a, 0);
  EXPECT_EQ(At(*clear, 50, 30).a, 255);

  // ReadScreen returns what was last drawn to the screen, so a frame has to run first.
  world->Frame();
  std::unique_ptr<Texture> screen = Capture::ReadScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->width(), width);
  EXPECT_EQ(screen->height(), height);
  EXPECT_PIXEL_WITHIN(At(*screen, width / 2, height / 2), 0, 255, 0, 6);
  EXPECT_PIXEL_WITHIN(At(*screen, 2, 2), 0, 0, 0, 6) << "the main camera's black, not the photo's white";
}

}  // namespace
}  // namespace atelier::test
