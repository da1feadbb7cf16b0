// A follow camera whose distance grows with a speed factor.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/camera/VirtualCamera.h"
#include "game/gameplay/camera/CameraSpeedBehavior.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::Vector3;

TEST(CameraSpeedBehavior, TheCameraEasesToTheDistanceOfTheSpeedFactor) {
  TestWorld world;
  engine::Transform* follow = world.Object("Car")->transform();
  engine::Transform* look = world.Object("Look")->transform();
  look->SetPosition({0, 1, 0});
  engine::GameObject* go = world.Object("Follow Camera");
  go->transform()->SetPosition({0, 0, -2});
  auto* vc = go->AddComponent<engine::VirtualCamera>();
  auto* cam = go->AddComponent<CameraSpeedBehavior>();
  cam->follow_Object = follow;
  cam->lookAt_Object = look;
  cam->min_distance = 5;
  cam->max_distance = 15;
  cam->distanceCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  cam->speed_factor = 0.5f;
  cam->smoothTransitionSpeed = 30.0f;
  world.Frame();
  EXPECT_EQ(vc->lookAt.get(), look);
  EXPECT_LT(Vector3::Distance(cam->offsetDirection(), {0, 0, -1}), 1e-5f);

  // Each step closes the given fraction of the way to 10 units behind the target.
  auto step = [&] {
    go->transform()->SetPosition({0, 0, -2});
    cam->FixedUpdate();
    return go->transform()->position().z;
  };
  EXPECT_NEAR(cam->TargetPosition().z, -10.0f, 1e-4f);
  EXPECT_NEAR(step(), -6.0f, 1e-4f);  // damping 0.5
  cam->UpdateSpeedFactor(2.0f);       // clamped to 1: 15 units
  EXPECT_NEAR(cam->TargetPosition().z, -15.0f, 1e-4f);

  // A smooth transition starts from no damping and grows back to the normal one.
  cam->UpdateSpeedFactor(0.5f);
  cam->PlaySmoothTransition();
  EXPECT_NEAR(step(), -2.0f, 1e-4f);  // fraction 0, then 0.5 per step at 30/s
  EXPECT_NEAR(step(), -6.0f, 1e-4f);  // 0.5; then 1.0 > damping ends it
  EXPECT_FALSE(cam->smoothTransition);
  EXPECT_NEAR(step(), -6.0f, 1e-4f);
}

}  // namespace
}  // namespace atelier::test
