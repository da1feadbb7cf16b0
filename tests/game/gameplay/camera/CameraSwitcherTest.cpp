// One camera of a list active at a time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/gameplay/camera/CameraSwitcher.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Three cameras go into the switcher's list with index 1 chosen before the first frame, which must
// leave only that one active. Bad indices are then tried before a valid one, so the error path is
// checked against a known state.
TEST(CameraSwitcher, OnlyTheCameraAtTheIndexIsActiveAndABadIndexChangesNothing) {
  TestWorld world;
  std::vector<engine::GameObject*> cams;
  auto* sw = world.Object("Switcher")->AddComponent<CameraSwitcher>();
  for (int i = 0; i < 3; ++i) {
    cams.push_back(world.Object("Cam" + std::to_string(i)));
    sw->_cameras.emplace_back(cams.back());
  }
  sw->_currentCamIndex = 1;
  world.Frame();
  auto active = [&] {
    std::vector<bool> out;
    for (auto* c : cams) out.push_back(c->activeSelf());
    return out;
  };
  EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));

  // With three cameras, 3 is the first index past the end and -1 the first below the start.
  for (int bad : {3, -1}) {
    sw->SetCameraIndex(bad);
    const std::string error = "CameraSwitch don't have a camera with index : " + std::to_string(bad);
    EXPECT_TRUE(world.log().Has(engine::LogLevel::Error, error));
    EXPECT_EQ(sw->currentCamIndex(), 1);
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));
  }
  sw->SetCameraIndex(2);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace atelier::test
