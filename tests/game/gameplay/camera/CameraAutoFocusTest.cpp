// Framing a camera on its bound points between a close and a large placement.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/persistent/SettingsKeys.h"
#include "game/gameplay/camera/CameraAutoFocus.h"
#include "game/gameplay/camera/CameraBounds.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::Vector3;

// The scene fixture builds a camera, a close and a large placement, two bound points and an
// inactive focus object, and each focus test then drives it through Go() and a number of frames.
// Frame by frame the focus moves the camera from the close placement towards the large one, and
// its advancement (0 to 1) tells how far it has come. The stored zoom setting lives outside the
// scene, so the focus tests write it before Go(). The last test needs no camera and checks which
// list of points the bounds hand out.
struct FocusScene {
  explicit FocusScene(bool keep = true) {
    engine::GameObject* cam = world.Object("Camera");
    camera = cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -3});  // where the close placement is
    close = world.Object("Close")->transform();
    close->SetPosition({0, 0, -3});
    large = world.Object("Large")->transform();
    large->SetPosition({0, 0, -20});
    engine::GameObject* b = world.Object("Bounds");
    bounds = b->AddComponent<CameraBounds>();
    for (Vector3 p : {Vector3(-1, -1, 0), Vector3(1, 1, 0)}) {
      engine::GameObject* point = world.Object("Point");
      point->transform()->SetPosition(p);
      bounds->_boundsObject.emplace_back(point->transform());
    }
    engine::GameObject* f = world.Object("Focus");
    // Inactive until Go(), so the references and the keep flag are filled in before the component
    // first runs.
    f->SetActive(false);
    focus = f->AddComponent<CameraAutoFocus>();
    focus->_bounds = bounds;
    focus->_cam = camera;
    focus->_camTransform = cam->transform();
    focus->_closeCamTransform = close;
    focus->_largeCamTransform = large;
    focus->_keepValueBetweenLevels = keep;
  }
  void Go() { focus->gameObject()->SetActive(true); }

  TestWorld world;
  engine::Camera* camera = nullptr;
  engine::Transform* close = nullptr;
  engine::Transform* large = nullptr;
  CameraBounds* bounds = nullptr;
  CameraAutoFocus* focus = nullptr;
};

TEST(CameraAutoFocus, ItBacksOffUntilEveryPointIsInViewThenKeepsTheAdvancement) {
  FocusScene s;
  SettingsKeys::kLastCamZoom.Set(0.0f);
  s.Go();
  s.world.Frame();
  // From the close placement the points are out of the window.
  EXPECT_TRUE(s.world.log().Has("All in view : false"));
  EXPECT_NEAR(s.focus->advancement(), 0.05f, 1e-5f);
  // Twenty steps of 0.05 would cover the whole way from 0 to 1, so the focus has time to finish
  // wherever it stops.
  s.world.Frames(20);
  EXPECT_TRUE(s.focus->done());
  // Three steps of 0.05 bring both points inside [0.2, 0.8].
  EXPECT_NEAR(s.focus->advancement(), 0.15f, 1e-5f);
  EXPECT_TRUE(s.world.log().Has("All in view : true"));
  // The placements are 17 units apart along z, so an advancement of 0.15 puts the camera at -3 -
  // 2.55 = -5.55.
  EXPECT_LT(Vector3::Distance(s.camera->transform()->position(), {0, 0, -3 - 17 * 0.15f}), 1e-4f);
  EXPECT_NEAR(SettingsKeys::kLastCamZoom.Get(), 0.15f, 1e-5f);
  // Done: no more tests.
  s.world.log().Clear();
  // Without the Clear() above, lines logged by the earlier frames would still be found here.
  s.world.Frames(3);
  EXPECT_FALSE(s.world.log().Has("All in view"));
}

TEST(CameraAutoFocus, TheKeptAdvancementIsWhereTheNextLevelStarts) {
  struct Case {
    bool keep;
    float advancement;  // at the end
    float stored;
  };
  // Keeping resumes from the stored 0.6, ends one step later at 0.65 and stores that. Not keeping
  // runs to 1.0 and leaves the stored 0.6 untouched.
  for (Case c : {Case{true, 0.65f, 0.65f}, Case{false, 1.0f, 0.6f}}) {
    SCOPED_TRACE(c.keep);
    FocusScene s(c.keep);
    SettingsKeys::kLastCamZoom.Set(0.6f);
    s.Go();
    s.world.Frames(20);
    EXPECT_TRUE(s.focus->done());
    EXPECT_NEAR(s.focus->advancement(), c.advancement, 1e-5f);
    EXPECT_NEAR(SettingsKeys::kLastCamZoom.Get(), c.stored, 1e-5f);
  }
}

TEST(CameraBounds, TheManualListReplacesTheAutomaticOne) {
  TestWorld world;
  auto* bounds = world.Object("Bounds")->AddComponent<CameraBounds>();
  engine::Transform* a = world.Object("A")->transform();
  engine::Transform* b = world.Object("B")->transform();
  bounds->_boundsObject.emplace_back(a);
  bounds->_manualBoundsObject.emplace_back(b);
  ASSERT_EQ(bounds->BoundsObject().size(), 1u);
  EXPECT_EQ(bounds->BoundsObject()[0].get(), a);
  // The flag is flipped after a first read, so the list has to be chosen at each call and not
  // remembered.
  bounds->_manualSetUp = true;
  EXPECT_EQ(bounds->BoundsObject()[0].get(), b);
}

}  // namespace
}  // namespace atelier::test
