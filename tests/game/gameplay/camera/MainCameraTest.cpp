// Camera shakes by named profiles through the active virtual camera's noise.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/camera/CameraNoise.h"
#include "engine/platform/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "game/state/GameManager.h"
#include "game/gameplay/camera/MainCamera.h"
#include "game/gameplay/camera/ShakeProfile.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Shake profiles are built by hand and given to a main camera, which copies their amplitude and
// frequency into the gains of the active virtual camera's noise for the profile's duration. The
// tests call Init() first, since it registers the profiles and finds the virtual camera and its
// noise, then start shakes and read the gains as frames pass. The last test leaves Init() to the
// game manager.
std::unique_ptr<ShakeProfile> Profile(float duration, float amplitude, float frequency, bool fade) {
  auto p = std::make_unique<ShakeProfile>();
  p->ShakeDuration = duration;
  p->ShakeAmplitude = amplitude;
  p->ShakeFrequency = frequency;
  p->IsFadingOut = fade;
  return p;
}

struct ShakeScene {
  ShakeScene() {
    engine::GameObject* vc = world.Object("Virtual Camera");
    virtualCamera = vc->AddComponent<engine::VirtualCamera>();
    noise = vc->AddComponent<engine::CameraNoise>();
    engine::GameObject* cam = world.Object("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    main = cam->AddComponent<MainCamera>();
    main->m_DefaultShake = fading.get();
    main->m_AdditionalShakes.push_back({"Boom", steady.get()});
    main->m_AdditionalShakes.push_back({"Boom", other.get()});
    // The default profile already holds this ID, so this entry and the second "Boom" must both be
    // refused. Their values of 9 belong to neither accepted profile.
    main->m_AdditionalShakes.push_back({MainCamera::kDefaultShakeID, other.get()});
  }

  // The main camera holds raw pointers to these profiles. Members are destroyed in reverse order,
  // so declaring them before the world keeps them alive until the scene is gone.
  std::unique_ptr<ShakeProfile> fading = Profile(1.0f, 2.0f, 3.0f, true);
  std::unique_ptr<ShakeProfile> steady = Profile(0.5f, 4.0f, 5.0f, false);
  std::unique_ptr<ShakeProfile> other = Profile(9.0f, 9.0f, 9.0f, false);
  TestWorld world;
  engine::VirtualCamera* virtualCamera = nullptr;
  engine::CameraNoise* noise = nullptr;
  MainCamera* main = nullptr;
};

TEST(MainCamera, InitRegistersTheProfilesOnceEachAndResetsTheNoise) {
  ShakeScene s;
  // The gain is 1 before Init(), so the 0 read at the end of the test can only come from the
  // reset.
  EXPECT_EQ(s.noise->amplitudeGain, 1.0f);
  s.main->Init();
  EXPECT_EQ(s.main->profileCount(), 2);
  EXPECT_EQ(s.main->FindProfile("Boom"), s.steady.get());
  EXPECT_EQ(s.main->FindProfile(MainCamera::kDefaultShakeID), s.fading.get());
  for (const char* id : {"Boom", "Default"}) {
    const std::string warning = std::string("The Shake Profile \"") + id +
                                "\" can't be added because the profile list already contains this ID";
    EXPECT_TRUE(s.world.log().Has(engine::LogLevel::Warning, warning));
  }
  EXPECT_EQ(s.main->virtualCamera(), s.virtualCamera);
  EXPECT_EQ(s.main->noise(), s.noise);
  EXPECT_FALSE(s.main->isShaking());
  EXPECT_EQ(s.noise->amplitudeGain, 0.0f);
}

TEST(MainCamera, AFadingShakeLosesItsGainsLinearlyAndResetsAtTheEnd) {
  ShakeScene s;
  s.main->Init();
  s.main->Shake();
  EXPECT_TRUE(s.main->isShaking());
  EXPECT_FLOAT_EQ(s.noise->amplitudeGain, 2.0f);
  EXPECT_FLOAT_EQ(s.noise->frequencyGain, 3.0f);
  s.world.Frames(31);  // the last frame read 30 frames of elapsed time: half the duration
  EXPECT_NEAR(s.noise->amplitudeGain, 1.0f, 1e-4f);
  EXPECT_NEAR(s.noise->frequencyGain, 1.5f, 1e-4f);
  // That makes 62 frames in all, just over the one second the profile lasts at 60 frames per
  // second.
  s.world.Frames(31);
  EXPECT_FALSE(s.main->isShaking());
  EXPECT_EQ(s.noise->amplitudeGain, 0.0f);
}

TEST(MainCamera, ASteadyShakeKeepsItsGainsUntilItsDurationAndAnUnknownIdShakesNothing) {
  ShakeScene s;
  s.main->Init();
  s.main->Shake("Boom");
  // 25 frames are about 0.42 s, inside the 0.5 s duration; the 10 that follow bring it to about
  // 0.58 s, past the end.
  s.world.Frames(25);
  EXPECT_TRUE(s.main->isShaking());
  EXPECT_FLOAT_EQ(s.noise->amplitudeGain, 4.0f);
  EXPECT_FLOAT_EQ(s.noise->frequencyGain, 5.0f);
  s.world.Frames(10);
  EXPECT_FALSE(s.main->isShaking());
  EXPECT_EQ(s.noise->amplitudeGain, 0.0f);

  s.main->Shake("Nope");
  EXPECT_FALSE(s.main->isShaking());
  EXPECT_EQ(s.noise->amplitudeGain, 0.0f);
}

TEST(MainCamera, SwitchingVirtualCamerasResetsTheNoiseOfThePreviousOne) {
  ShakeScene s;
  s.main->Init();
  s.main->Shake("Boom");
  engine::GameObject* close = s.world.Object("Close Camera");
  auto* closeCamera = close->AddComponent<engine::VirtualCamera>();
  // The priority puts this camera ahead of the first one when the active camera is looked up
  // again.
  closeCamera->priority = 20;
  auto* closeNoise = close->AddComponent<engine::CameraNoise>();
  s.main->SetActiveVirtualCamera();
  EXPECT_EQ(s.noise->amplitudeGain, 0.0f);
  EXPECT_FALSE(s.main->isShaking());
  EXPECT_EQ(s.main->noise(), closeNoise);
  s.main->Shake("Boom");
  EXPECT_FLOAT_EQ(closeNoise->amplitudeGain, 4.0f);
}

TEST(MainCamera, TheGameManagerInitialisesItAtLevelSetUpWhenTheSceneUsesTheRig) {
  for (bool useRig : {true, false}) {
    SCOPED_TRACE(useRig);
    ShakeScene s;
    engine::Engine& e = s.world.engine();
    // Awake is held back so that m_UseMainCamera is set before the game manager reads it in
    // AwakeTree().
    e.SuspendAwake();
    engine::GameObject* go = s.world.Object("Game");
    auto* game = go->AddComponent<GameManager>();
    game->m_UseMainCamera = useRig;
    e.ResumeAwake();
    e.AwakeTree(go);
    // Without the rig Init() is not run: no profile is registered and the noise keeps its initial
    // gain of 1.
    EXPECT_EQ(s.main->profileCount(), useRig ? 2 : 0);
    EXPECT_EQ(s.noise->amplitudeGain, useRig ? 0.0f : 1.0f);
  }
}

}  // namespace
}  // namespace atelier::test
