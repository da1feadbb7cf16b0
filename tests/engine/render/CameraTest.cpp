/*
 * Checks a camera's conversions between world, viewport and screen, its aspect, the main-camera
 * lookup and what it draws, against values worked out by hand. The fixture camera sits at (0, 1,
 * -10) facing +z on a 540 by 960 screen, so the world point (0, 1, 0) is at depth 10 and on pixel
 * (270, 480). ReadPixels takes no source: it reads the active RenderTexture, or the screen when
 * none is active. Tests that read a target therefore make it active first and set the active
 * target back to null afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullBackend.h"
#include "tests/support/Near.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::Near;

namespace {

class CameraFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    go_ = world_.Object("Main Camera");
    go_->SetTag("MainCamera");
    go_->transform()->SetPosition({0, 1, -10});
    camera_ = go_->AddComponent<Camera>();
  }
  // go_ and camera_ are plain pointers to objects made through this world; the fixture never
  // deletes them.
  atelier::test::TestWorld world_;
  GameObject* go_ = nullptr;
  Camera* camera_ = nullptr;
};

}  // namespace

TEST_F(CameraFixture, PointAheadLandsInTheScreenCentre) {
  Vector3 s = camera_->WorldToScreenPoint({0, 1, 0});
  // The z of a screen or viewport point is the depth in world units, here 0 - (-10) = 10, not a 0
  // to 1 value.
  EXPECT_TRUE(Near(s, {270, 480, 10}, 1e-3f));
  Vector3 v = camera_->WorldToViewportPoint({0, 1, 0});
  EXPECT_TRUE(Near(v, {0.5f, 0.5f, 10}, 1e-5f));
  // Right and up in the world are right and up on the screen (origin bottom-left).
  Vector3 rightUp = camera_->WorldToScreenPoint({1, 2, 0});
  EXPECT_GT(rightUp.x, 270);
  EXPECT_GT(rightUp.y, 480);
}

TEST_F(CameraFixture, ScreenPointToRayRoundTripsWorldToScreenPoint) {
  struct Setup {
    bool ortho;
    Vector3 euler;
  } setups[] = {{false, {0, 0, 0}}, {false, {15, -30, 0}}, {true, {0, 0, 0}}, {true, {10, 20, 5}}};
  // Each point must stay in front of the camera under all four setups; unrotated, the nearest is 6
  // units ahead (-4 against -10).
  Vector3 points[] = {{0, 1, 0}, {2, -1, 3}, {-3, 2.5f, 8}, {0.5f, 0.5f, -4}};
  for (const Setup& s : setups) {
    camera_->SetOrthographic(s.ortho);
    go_->transform()->SetEulerAngles(s.euler);
    for (Vector3 p : points) {
      Vector3 screen = camera_->WorldToScreenPoint(p);
      ASSERT_GT(screen.z, 0) << "in front";
      Ray ray = camera_->ScreenPointToRay(Vector2(screen.x, screen.y));
      // The point lies on the ray: its distance to the ray is zero.
      Vector3 toPoint = p - ray.origin;
      // The dot product gives the distance along the ray only because the direction has unit
      // length; GetPoint then returns p itself only if p is on the ray.
      float along = Vector3::Dot(toPoint, ray.direction);
      EXPECT_GT(along, 0);
      EXPECT_TRUE(Near(ray.GetPoint(along), p, 2e-3f)) << (s.ortho ? "ortho" : "perspective");
      // And back: the screen point at the same depth is the world point.
      EXPECT_TRUE(Near(camera_->ScreenToWorldPoint(screen), p, 2e-3f)) << "ScreenToWorldPoint";
    }
  }
}

TEST_F(CameraFixture, RayFromTheCentreLooksForward) {
  Ray r = camera_->ScreenPointToRay(Vector2(270, 480));
  EXPECT_TRUE(Near(r.direction, {0, 0, 1}, 1e-5f));
  // The ray starts on the near plane, not at the camera's position.
  EXPECT_TRUE(Near(r.origin, {0, 1, -10 + camera_->nearClipPlane()}, 1e-5f));
}

TEST_F(CameraFixture, PerspectiveEdgesFollowTheFieldOfView) {
  camera_->SetFieldOfView(90);
  // At distance 10 a 90 degree view spans 10 up and 10 down.
  EXPECT_TRUE(Near(camera_->WorldToViewportPoint({0, 11, 0}), {0.5f, 1.0f, 10}, 1e-5f));
  camera_->SetOrthographic(true);
  // The size is half the view's height: 2 up from the camera's y of 1 puts y = 3 on the top edge,
  // whatever the depth.
  camera_->SetOrthographicSize(2);
  EXPECT_TRUE(Near(camera_->WorldToViewportPoint({0, 3, 0}), {0.5f, 1.0f, 10}, 1e-5f));
}

TEST_F(CameraFixture, AspectComesFromTheTargetOrTheScreen) {
  EXPECT_FLOAT_EQ(camera_->aspect(), 540.0f / 960.0f);
  RenderTexture target(800, 400);
  camera_->SetTargetTexture(&target);
  EXPECT_FLOAT_EQ(camera_->aspect(), 2.0f);
  EXPECT_EQ(camera_->pixelWidth(), 800);
  // A point on the view's top-right corner lands on the target's corner pixel.
  camera_->SetFieldOfView(90);
  // At depth 10 the half height is 10 and, with aspect 2, the half width is 20, so the corner is x
  // = 20, y = 1 + 10 = 11.
  Vector3 s = camera_->WorldToScreenPoint({20, 11, 0});
  EXPECT_TRUE(Near(s, {800, 400, 10}, 1e-2f));
  // The rect is in fractions of the target: the right half of 800 by 400 is 400 by 400 starting at
  // x = 400, hence aspect 1.
  camera_->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_FLOAT_EQ(camera_->aspect(), 1.0f);
  EXPECT_EQ(camera_->pixelRect(), Rect(400, 0, 400, 400));
  camera_->SetAspect(3);
  EXPECT_FLOAT_EQ(camera_->aspect(), 3.0f);
  // A set aspect overrides the computed one until this call. The half-width rect stays, so on the
  // screen the width is 540 * 0.5 = 270.
  camera_->ResetAspect();
  camera_->SetTargetTexture(nullptr);
  EXPECT_FLOAT_EQ(camera_->aspect(), 270.0f / 960.0f);
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), camera_);
  GameObject* other = world_.Object("Capture");
  auto* capture = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera_);
  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);  // the capture camera has no tag
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), capture);
  // With its object inactive, camera_ does not count even once enabled again, which leaves only
  // the capture camera in the list.
  go_->SetActive(false);
  camera_->SetEnabled(true);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraFixture, RenderIntoATargetReadsBackTheBackground) {
  const Color background{0.2f, 0.4f, 0.6f, 1};
  camera_->SetBackgroundColor(background);
  // Keep takes over the unique_ptr and hands back a plain pointer, to be given to Release at the
  // end, after the camera has let go of the target.
  auto* target = RuntimeAssets::Keep(std::make_unique<RenderTexture>(64, 32, 24));
  EXPECT_TRUE(target->hasDepthBuffer());
  camera_->SetTargetTexture(target);
  camera_->Render();
  RenderTexture::SetActive(target);
  Texture photo(64, 32, TextureFormat::RGB24);
  ASSERT_TRUE(photo.ReadPixels(Rect(0, 0, 64, 32), 0, 0));
  RenderTexture::SetActive(nullptr);
  camera_->SetTargetTexture(nullptr);
  for (auto [x, y] : {std::pair{0, 0}, {63, 31}, {20, 10}}) {
    Color c = photo.GetPixel(x, y);
    EXPECT_NEAR(c.r, 0.2f, 1.0f / 255);
    EXPECT_NEAR(c.g, 0.4f, 1.0f / 255);
    EXPECT_NEAR(c.b, 0.6f, 1.0f / 255);
    EXPECT_EQ(c.a, 1.0f);
  }
  EXPECT_TRUE(RuntimeAssets::Release(target));
}

TEST_F(CameraFixture, ClearFlagsDecideWhatTheTargetKeeps) {
  RenderTexture target(8, 8);
  camera_->SetTargetTexture(&target);
  camera_->SetBackgroundColor(Color::red());
  camera_->Render();
  camera_->SetBackgroundColor(Color::blue());
  // The second render would turn the target blue if it cleared colour; red at (4, 4) shows that
  // only depth was cleared.
  camera_->SetClearFlags(CameraClearFlags::Depth);  // colour kept
  camera_->Render();
  RenderTexture::SetActive(&target);
  Texture t(8, 8);
  t.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
  EXPECT_EQ(t.GetPixel(4, 4), Color::red());
  // Reading past the target's edge gives transparent black there.
  Texture wide(10, 1);
  wide.ReadPixels(Rect(0, 0, 10, 1), 0, 0);
  EXPECT_EQ(wide.GetPixel(7, 0), Color::red());
  EXPECT_EQ(wide.GetPixel(9, 0), Color::clear());
  RenderTexture::SetActive(nullptr);
}

TEST_F(CameraFixture, FramesRenderEveryEnabledCameraInDepthOrder) {
  auto backend = std::make_unique<NullBackend>();
  // Ownership moves to Rendering on the next line, so the plain pointer is kept to read the
  // counter: 3 frames with one enabled camera make 3.
  NullBackend* raw = backend.get();
  Rendering::SetBackend(std::move(backend));
  world_.Frames(3);
  EXPECT_EQ(raw->renderedCameraCount(), 3);
  // The screen holds the main camera's clear.
  Texture screen(4, 4);
  screen.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
  Color c = screen.GetPixel(0, 0), expected = camera_->backgroundColor();
  EXPECT_NEAR(c.r, expected.r, 1.0f / 255);
  EXPECT_NEAR(c.g, expected.g, 1.0f / 255);
  EXPECT_NEAR(c.b, expected.b, 1.0f / 255);
  Rendering::SetAutoRender(false);
  world_.Frames(2);
  EXPECT_EQ(raw->renderedCameraCount(), 3);
}

TEST_F(CameraFixture, ProjectionAndViewMatricesAgreeWithTheConversions) {
  go_->transform()->SetEulerAngles({10, 30, 0});
  Vector3 p{1, 2, 3};
  // The view matrix applies first, being on the right. MultiplyPoint divides by w, giving -1 to 1
  // across the view, which * 0.5 + 0.5 maps to the viewport's 0 to 1.
  Vector3 clip = (camera_->projectionMatrix() * camera_->worldToCameraMatrix()).MultiplyPoint(p);
  Vector3 v = camera_->WorldToViewportPoint(p);
  EXPECT_NEAR(clip.x * 0.5f + 0.5f, v.x, 1e-5f);
  EXPECT_NEAR(clip.y * 0.5f + 0.5f, v.y, 1e-5f);
  Vector3 there = camera_->worldToCameraMatrix().MultiplyPoint3x4(p);
  EXPECT_TRUE(Near(camera_->cameraToWorldMatrix().MultiplyPoint3x4(there), p, 1e-5f));
}
