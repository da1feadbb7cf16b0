// Objects that keep facing the main camera.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/gameplay/FaceCamera.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::Vector3;

// Sets a label at (0, 1, 0) and a camera at (3, 2, -5) in one world, steps frames, then measures
// the angle left between the label's forward and the direction to the camera. Passing false leaves
// the camera untagged, which is how the tests get a scene with a camera but no main one.
struct LabelScene {
  explicit LabelScene(bool withMainCamera = true) {
    engine::GameObject* cam = world.Object("Main Camera");
    if (withMainCamera) cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    camera = cam->transform();
    camera->SetPosition({3, 2, -5});
    engine::GameObject* go = world.Object("Label");
    label = go->transform();
    label->SetPosition({0, 1, 0});
    face = go->AddComponent<FaceCamera>();
  }

  // Degrees between the label's forward and the direction to the camera.
  float Off() const { return Vector3::Angle(label->forward(), camera->position() - label->position()); }

  TestWorld world;
  engine::Transform* camera = nullptr;
  engine::Transform* label = nullptr;
  FaceCamera* face = nullptr;
};

TEST(FaceCamera, TurnsToTheMainCameraEveryFrame) {
  LabelScene s;
  s.world.Frame();
  EXPECT_EQ(s.face->_camera.get(), engine::Camera::main());
  EXPECT_LT(s.Off(), 0.05f);
  // Both ends move, so a direction or position kept from the first frame would fail here.
  s.camera->SetPosition({-4, 0, 2});
  s.label->SetPosition({1, 3, 1});
  s.world.Frame();
  EXPECT_LT(s.Off(), 0.05f);
}

TEST(FaceCamera, WithoutAMainCameraItStaysAsItIs) {
  LabelScene s(false);
  s.world.Frames(2);
  EXPECT_EQ(s.face->_camera.get(), nullptr);
  // The label is never rotated by the scene, so world forward is its starting direction.
  EXPECT_LT(Vector3::Angle(s.label->forward(), Vector3::forward()), 0.01f);
}

}  // namespace
}  // namespace atelier::test
