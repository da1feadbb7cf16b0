/*
 * Checks how virtual cameras, a brain and noise together place the real camera. The enabled
 * virtual camera with the highest priority is the active one, and in each frame the brain copies
 * its position, rotation and field of view to the Camera on its own object. When the active camera
 * changes, the brain blends from what was last shown, or cuts if the duration is zero. Follow and
 * look-at targets shape the virtual pose, and CameraNoise adds bounded offsets to it. The tests
 * change fields, run frames and then read the camera, since the brain's work happens in the frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/camera/CameraBrain.h"
#include "engine/platform/camera/CameraNoise.h"
#include "engine/platform/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "tests/support/Near.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::Near;
using atelier::test::TestWorld;

namespace {

class CameraRigTest : public ::testing::Test {
 protected:
  // The brain sits on the object that has the Camera, because that is the transform it drives.
  CameraRigTest() {
    GameObject* go = world.Object("Main Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
  }
  // The camera takes part as soon as the component is added, so among equal priorities the order
  // of these calls decides which one is active.
  VirtualCamera* Virtual(const std::string& name, int priority, Vector3 position = {}, float fov = 60.0f) {
    GameObject* go = world.Object(name);
    go->transform()->SetPosition(position);
    VirtualCamera* v = go->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fov;
    return v;
  }
  TestWorld world;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

// The active camera follows from which cameras are enabled, their priorities and the order of
// enabling. No frame is run, so each change has to show at the next call.
TEST_F(CameraRigTest, ActiveIsHighestPriorityEnabledAndLatestWinsTies) {
  EXPECT_EQ(VirtualCamera::active(), nullptr);
  VirtualCamera* low = Virtual("Low", 5);
  VirtualCamera* high = Virtual("High", 20);
  VirtualCamera* tie = Virtual("Tie", 20);
  EXPECT_EQ(VirtualCamera::active(), tie);

  tie->SetEnabled(false);
  EXPECT_EQ(VirtualCamera::active(), high);
  tie->SetEnabled(true);
  high->SetEnabled(false);
  high->SetEnabled(true);  // enabled again: now the latest of the two
  EXPECT_EQ(VirtualCamera::active(), high);

  // Deactivating the game object takes its camera out just as disabling the component does.
  high->gameObject()->SetActive(false);
  tie->SetEnabled(false);
  EXPECT_EQ(VirtualCamera::active(), low);
  // A negative priority does not switch a camera off: it stays active while it is the sole
  // candidate.
  low->priority = -1;  // priorities are read live
  EXPECT_EQ(VirtualCamera::active(), low);
  tie->SetEnabled(true);
  EXPECT_EQ(VirtualCamera::active(), tie);
  // Once by destroying the whole object and once by destroying the component alone. High is still
  // inactive, so no candidate is left, and a destroyed camera must not be returned.
  Object::DestroyImmediate(tie->gameObject());
  Object::DestroyImmediate(low);
  EXPECT_EQ(VirtualCamera::active(), nullptr);
}

TEST_F(CameraRigTest, BrainGivesTheCameraTheActivePoseEveryFrame) {
  VirtualCamera* v = Virtual("Close", 10, Vector3(1, 2, -10), 40.0f);
  v->transform()->SetEulerAngles(Vector3(10, 20, 0));
  world.Frame();
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(1, 2, -10)));
  // Compared by angle because a quaternion and its negative stand for the same rotation.
  EXPECT_LT(Quaternion::Angle(camera->transform()->rotation(), v->transform()->rotation()), 0.01f);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
  EXPECT_EQ(brain->activeVirtualCamera(), v);

  v->transform()->SetPosition(Vector3(0, 1, -5));
  world.Frame();
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(0, 1, -5)));
}

TEST_F(CameraRigTest, SwitchBlendsWithTheEaseOverTheDuration) {
  brain->blendDuration = 1.0f;
  brain->blendEase = Ease::Linear;
  Virtual("A", 10, Vector3(0, 0, 0), 60.0f);
  // Starts below A, so that raising its priority later is what triggers the switch.
  VirtualCamera* b = Virtual("B", 1, Vector3(10, 0, 0), 40.0f);
  world.Frame();  // the first camera is a cut
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(0, 0, 0)));
  EXPECT_FALSE(brain->isBlending());

  b->priority = 20;
  // 30 frames of 1/60 s are half of the 1 s blend. With a linear ease x goes from 0 to 5 and the
  // field of view from 60 to 50.
  world.Frames(30);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-3f);
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(5, 0, 0), 1e-2f));
  EXPECT_NEAR(camera->fieldOfView(), 50.0f, 1e-2f);

  // This makes 61 frames, one more than the second needs, so rounding in the summed frame times
  // cannot leave the blend just short of its end.
  world.Frames(31);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(10, 0, 0)));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
}

TEST_F(CameraRigTest, SwitchDuringABlendStartsFromWhatWasShown) {
  brain->blendDuration = 1.0f;
  brain->blendEase = Ease::Linear;
  VirtualCamera* a = Virtual("A", 10, Vector3(0, 0, 0));
  VirtualCamera* b = Virtual("B", 1, Vector3(10, 0, 0));
  world.Frame();
  b->priority = 20;
  world.Frames(30);  // halfway: x = 5
  // Half of the way from 5 back to 0 is 2.5. A blend that started from B's own pose at 10 would
  // show 5 instead.
  b->SetEnabled(false);  // back to A, from x = 5
  world.Frames(30);
  EXPECT_EQ(brain->activeVirtualCamera(), a);
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(2.5f, 0, 0), 1e-2f));
}

TEST_F(CameraRigTest, ZeroDurationSwitchCuts) {
  brain->blendDuration = 0.0f;
  Virtual("A", 10, Vector3(0, 0, 0));
  VirtualCamera* b = Virtual("B", 1, Vector3(10, 0, 0));
  world.Frame();
  b->priority = 20;
  world.Frame();
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(10, 0, 0)));
}

// While the brain is off, neither the moved virtual camera nor its new field of view reaches the
// camera, and a position set by hand stays.
TEST_F(CameraRigTest, DisabledBrainLeavesTheCameraAlone) {
  VirtualCamera* v = Virtual("A", 10, Vector3(1, 1, 1), 30.0f);
  world.Frame();
  brain->SetEnabled(false);
  v->transform()->SetPosition(Vector3(5, 5, 5));
  v->fieldOfView = 80.0f;
  camera->transform()->SetPosition(Vector3(-3, 0, 0));
  world.Frames(3);
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(-3, 0, 0)));
  // 30 is the value from the first frame, before the brain was disabled.
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);

  // The default blend duration is left in place here, so one frame landing exactly on the target
  // shows that enabling cuts.
  brain->SetEnabled(true);  // back on: a cut, no blend from the stale pose
  world.Frame();
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(5, 5, 5)));
}

TEST_F(CameraRigTest, NoActiveVirtualCameraLeavesTheCameraAlone) {
  camera->transform()->SetPosition(Vector3(0, 0, -7));
  world.Frames(2);
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(0, 0, -7)));
}

TEST_F(CameraRigTest, FollowAndLookAtTargets) {
  GameObject* target = world.Object("Target");
  target->transform()->SetPosition(Vector3(0, 1, 0));
  VirtualCamera* v = Virtual("Follow", 10);
  v->follow = target->transform();
  v->lookAt = target->transform();
  v->followOffset = Vector3(0, 0, -4);
  world.Frame();
  // The target's position plus the offset: (0, 1, 0) + (0, 0, -4). From there the target lies
  // straight along +z, which gives the forward vector below.
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(0, 1, -4)));
  EXPECT_TRUE(Near(camera->transform()->forward(), Vector3(0, 0, 1)));
}

TEST_F(CameraRigTest, NoiseWithZeroAmplitudeGivesTheExactPose) {
  VirtualCamera* v = Virtual("A", 10, Vector3(1, 2, -10));
  v->transform()->SetEulerAngles(Vector3(5, 10, 0));
  CameraNoise* noise = v->gameObject()->AddComponent<CameraNoise>();
  // The frequency gain stays above zero, so it is the amplitude alone that has to silence the
  // noise.
  noise->amplitudeGain = 0.0f;
  noise->frequencyGain = 3.0f;
  for (int i = 0; i < 20; ++i) {
    world.Frame();
    // Exact equality, not Near: an offset of zero must not leave even a rounding error in the
    // pose.
    EXPECT_EQ(camera->transform()->position(), v->transform()->position());
    EXPECT_EQ(camera->transform()->rotation(), v->transform()->rotation());
  }
}

TEST_F(CameraRigTest, NoiseOffsetsStayWithinTheGainAndChangeOverTime) {
  VirtualCamera* v = Virtual("A", 10, Vector3(0, 0, -10));
  CameraNoise* noise = v->gameObject()->AddComponent<CameraNoise>();
  noise->positionAmplitude = Vector3(0.1f, 0.2f, 0.05f);
  noise->rotationAmplitude = Vector3(1.0f, 2.0f, 0.5f);
  noise->amplitudeGain = 2.0f;
  noise->frequencyGain = 1.5f;
  Vector3 previous = camera->transform()->position();
  int changed = 0;
  for (int i = 0; i < 120; ++i) {
    world.Frame();
    Vector3 offset = camera->transform()->position() - Vector3(0, 0, -10);
    // Each axis is bounded by its amplitude times the gain of 2, so x stays within 0.2, y within
    // 0.4 and z within 0.1. The small extra allows for float rounding.
    EXPECT_LE(std::fabs(offset.x), 0.2f + 1e-5f);
    EXPECT_LE(std::fabs(offset.y), 0.4f + 1e-5f);
    EXPECT_LE(std::fabs(offset.z), 0.1f + 1e-5f);
    // Read from the noise itself, so each axis can be held to its own limit: 1, 2 and 0.5 times
    // the gain.
    Vector3 r = noise->rotationOffset();
    EXPECT_LE(std::fabs(r.x), 2.0f + 1e-5f);
    EXPECT_LE(std::fabs(r.y), 4.0f + 1e-5f);
    EXPECT_LE(std::fabs(r.z), 1.0f + 1e-5f);
    // The squared limit of 1e-12 means a move of more than 1e-6 counts as a change.
    if ((camera->transform()->position() - previous).sqrMagnitude() > 1e-12f) ++changed;
    previous = camera->transform()->position();
  }
  // Not all 120 frames are required, because a smooth curve may hardly move for a frame where it
  // turns.
  EXPECT_GT(changed, 100);
  EXPECT_GT(Quaternion::Angle(camera->transform()->rotation(), Quaternion::identity()), 0.0f);
  EXPECT_NEAR(noise->phase(), 2.0f * 1.5f, 1e-3f);  // 120 frames = 2 s at frequency 1 × gain 1.5
}

// The offsets depend on the time and the seed, not on the component: two with the same seed agree
// exactly. A new seed counts at the next call, without a frame in between.
TEST_F(CameraRigTest, NoiseProfileIsDeterministicPerSeed) {
  CameraNoise* a = world.Object("A")->AddComponent<CameraNoise>();
  CameraNoise* b = world.Object("B")->AddComponent<CameraNoise>();
  EXPECT_EQ(a->PositionOffsetAt(0.37f), b->PositionOffsetAt(0.37f));
  b->seed = 7;
  EXPECT_NE(a->RotationOffsetAt(0.37f), b->RotationOffsetAt(0.37f));
}

// The fields are looked up by their name as text, so renaming a member without its reflected name,
// or dropping it from the reflection, shows up here.
TEST(CameraRigReflectionTest, DesignerFieldsAreReflected) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"VirtualCamera", {"priority", "fieldOfView", "follow", "lookAt", "followOffset"}},
      {"CameraBrain", {"blendDuration", "blendEase"}},
      {"CameraNoise", {"amplitudeGain", "frequencyGain", "positionAmplitude", "rotationAmplitude", "frequency", "seed"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* type = Reflection::FindType(c.type);
    // Stops here for an unknown type, as the loop below reads through the pointer.
    ASSERT_NE(type, nullptr) << c.type;
    for (const char* f : c.fields) EXPECT_NE(type->FindField(f), nullptr) << c.type << "." << f;
  }
}

}  // namespace
