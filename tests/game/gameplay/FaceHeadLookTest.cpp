// The head turning towards the camera: the angles it takes while playing, its limits (the authored
// angles in the menu, the end pose and the ending) and following a moving camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/state/CustomGameManager.h"
#include "game/gameplay/HeadLook.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::Quaternion;
using engine::Vector3;

const Vector3 kDefault(10, 20, 5);

// A main camera in front of the stage and a head bone under a turned neck.
struct HeadScene {
  HeadScene() {
    CustomGameManager::isGameOn = false;
    CustomGameManager::isGameEnding = false;
    engine::GameObject* cam = world.Object("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    camera = cam->transform();
    camera->SetPosition({1, 2, -5});
    engine::GameObject* neck = world.Object("Neck");
    neck->transform()->SetPosition({0, 1.5f, 0});
    neck->transform()->SetEulerAngles({0, 30, 0});
    engine::GameObject* bone = engine::GameObject::Create("Head", neck->transform());
    head = bone->transform();
    head->SetLocalEulerAngles(kDefault);
    look = bone->AddComponent<HeadLook>();
    look->_rotationSpeed = {3, 4};
  }
  ~HeadScene() {
    CustomGameManager::isGameOn = false;
    CustomGameManager::isGameEnding = false;
  }

  // Degrees between the head's local rotation and the given local angles.
  float Off(Vector3 angles) const { return Quaternion::Angle(head->localRotation(), Quaternion::Euler(angles)); }

  TestWorld world;
  engine::Transform* camera = nullptr;
  engine::Transform* head = nullptr;
  HeadLook* look = nullptr;
};

// Camera 0.5 above and 1 to the right of the head: pitch 10 - 4 × 0.5, yaw 20 - 3 × 1.
const Vector3 kFollowing(8, 17, 5);

TEST(HeadLook, TurnsTowardsTheCameraOnlyWhileTheGameIsOnAndNotEnding) {
  struct Case {
    const char* moment;
    bool gameOn, gameEnding, follows;
  };
  const Case cases[] = {
      {"menu", false, false, false},
      {"play", true, false, true},
      {"ending", true, true, false},
      {"end pose", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    HeadScene s;
    CustomGameManager::isGameOn = c.gameOn;
    CustomGameManager::isGameEnding = c.gameEnding;
    s.world.Frames(2);
    EXPECT_LT(s.Off(c.follows ? kFollowing : kDefault), 0.01f);
    EXPECT_EQ(s.look->_mainCamera.get(), engine::Camera::main());
  }
}

TEST(HeadLook, GoesBackToItsDefaultAnglesWhenPlayStops) {
  HeadScene s;
  s.world.Frame();
  EXPECT_LT(s.Off(kDefault), 0.01f);
  CustomGameManager::isGameOn = true;
  s.world.Frame();
  EXPECT_LT(s.Off(kFollowing), 0.01f);
  CustomGameManager::isGameOn = false;  // all objectives done: the end pose
  s.world.Frame();
  EXPECT_LT(s.Off(kDefault), 0.01f);
  EXPECT_LT((s.look->_defaultAngles - kDefault).magnitude(), 0.01f);
}

TEST(HeadLook, FollowsTheCameraAsItMoves) {
  HeadScene s;
  CustomGameManager::isGameOn = true;
  s.world.Frame();
  s.camera->SetPosition({-1, 1, -4});  // 1 left and 0.5 below the head
  s.world.Frame();
  EXPECT_LT(s.Off({12, 23, 5}), 0.01f);
  // Moving the head itself counts too: only the offset between them matters.
  s.head->parent()->SetPosition({-1, 1, 0});
  s.world.Frame();
  EXPECT_LT(s.Off(kDefault), 0.01f);
}

// Animation and tweens move the bone earlier in the frame; the look is applied after them.
TEST(HeadLook, HasTheLastWordOverWhatMovedTheBoneThisFrame) {
  HeadScene s;
  CustomGameManager::isGameOn = true;
  s.world.Frame();
  engine::Tween::LocalRotate(s.head, Vector3(0, 90, 0), 1.0f);
  s.world.Frames(10);
  EXPECT_LT(s.Off(kFollowing), 0.01f);
  CustomGameManager::isGameOn = false;
  s.world.Frames(10);
  EXPECT_LT(s.Off(kDefault), 0.01f);
}

TEST(HeadLook, WithoutAMainCameraTheHeadKeepsItsAngles) {
  HeadScene s;
  s.camera->gameObject()->SetTag("Untagged");
  CustomGameManager::isGameOn = true;
  s.world.Frames(2);
  EXPECT_EQ(s.look->_mainCamera.get(), nullptr);
  EXPECT_LT(s.Off(kDefault), 0.01f);
}

}  // namespace
}  // namespace atelier::test
