// Placing a virtual camera for the screen's aspect ratio.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/camera/VirtualCamera.h"
#include "game/gameplay/camera/CameraAutoSwitch.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Placement = CameraAutoSwitch::Placement;

// Two placements that differ in height, depth and pitch serve as the ends of an interpolation
// driven by the screen's aspect ratio. The first test calls the static calculation directly with
// chosen aspects. The second lets the component read the placements from two scene objects and the
// aspect from the screen, then compares the virtual camera with the same interpolation.
const Placement kTall{{0, 2, -12}, Quaternion::Euler(10, 0, 0)};
const Placement kWide{{0, 1, -8}, Quaternion::Euler(30, 0, 0)};

TEST(CameraAutoSwitch, TheAspectPicksOrInterpolatesThePlacement) {
  struct Case {
    float aspect;
    float t;  // 0 = tall, 1 = wide
  };
  const float mid = CameraAutoSwitch::kTallAspect + 0.5f * CameraAutoSwitch::kAspectRange;
  // 0.40 and 0.75 lie outside the range and must give the end placements unchanged. The middle
  // aspect gives position (0, 1.5, -10) and a pitch of 20 degrees.
  for (Case c : {Case{0.40f, 0}, Case{CameraAutoSwitch::kTallAspect, 0}, Case{mid, 0.5f}, Case{0.5622189f, 1},
                 Case{0.75f, 1}}) {
    SCOPED_TRACE(c.aspect);
    Placement p = CameraAutoSwitch::PlacementFor(c.aspect, kTall, kWide);
    EXPECT_LT(Vector3::Distance(p.position, Vector3::Lerp(kTall.position, kWide.position, c.t)), 1e-4f);
    // Both rotations turn about x alone, so the expected pitch grows evenly from 10 to 30 degrees
    // with t.
    EXPECT_LT(Quaternion::Angle(p.rotation, Quaternion::Euler(10 + 20 * c.t, 0, 0)), 0.01f);
  }
}

TEST(CameraAutoSwitch, AtStartTheVirtualCameraTakesThePlacementOfTheScreen) {
  TestWorld world;
  // Set before the first frame, because the switch places the camera when it starts.
  engine::Screen::SetSize(1080, 2340);  // aspect 0.4615: just past the tall placement
  engine::GameObject* tall = world.Object("iPhone 11");
  tall->transform()->SetPositionAndRotation(kTall.position, kTall.rotation);
  engine::GameObject* wide = world.Object("iPhone 8");
  wide->transform()->SetPositionAndRotation(kWide.position, kWide.rotation);
  auto* camera = world.Object("Virtual Camera")->AddComponent<engine::VirtualCamera>();
  auto* sw = world.Object("Switch")->AddComponent<CameraAutoSwitch>();
  sw->_virtualCamera = camera;
  sw->_cameraIphone11 = tall->transform();
  sw->_cameraIphone8 = wide->transform();
  world.Frame();
  const float t = (1080.0f / 2340.0f - CameraAutoSwitch::kTallAspect) / CameraAutoSwitch::kAspectRange;
  EXPECT_LT(Vector3::Distance(camera->transform()->position(), Vector3::Lerp(kTall.position, kWide.position, t)), 1e-4f);
  EXPECT_LT(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(10 + 20 * t, 0, 0)), 0.01f);
}

}  // namespace
}  // namespace atelier::test
