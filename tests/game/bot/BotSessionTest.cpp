// The bot's shared session: before each try it waits for the camera to stand still for eight
// frames, or for three seconds of a camera that never stops; never while the game takes no input.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/bot/BotSession.h"
#include "game/bot/StepPlayer.h"
#include "game/state/CustomGameManager.h"
#include "tests/game/bot/BotStage.h"

namespace atelier::test {

TEST(BotSession, SettlesAfterEightStillFramesOrThreeSecondsOfAMovingCamera) {
  ToolsLevel level;
  BotStage& stage = level.stage;
  StepPlayer idle(stage.session);
  ASSERT_TRUE(stage.Begin(idle, GameplayAction::Resize, 20.0f));
  BotSession& session = stage.session;
  ASSERT_TRUE(stage.Play(idle, [&] { return session.Settled(); }, 10.0f)) << "the level settles at all";

  enum class Camera { Still, Moving, NoInput };
  struct Case {
    Camera camera;
    int settledOnFrame;  // -1: never within five seconds
  } cases[] = {
      // BeginSettle forgets the camera: the first look records it, eight more see it still.
      {Camera::Still, BotSession::kStillFrames + 1},
      // Moved every frame: only the timeout, 3 s = 180 frames of 1/60 s.
      {Camera::Moving, 180},
      {Camera::NoInput, -1},
  };
  engine::Transform* main = engine::Camera::main()->transform();
  for (const Case& c : cases) {
    CustomGameManager::isGameOn = c.camera != Camera::NoInput;
    session.BeginSettle();
    int settledOn = -1;
    for (int frame = 1; frame <= 300 && settledOn < 0; ++frame) {
      if (c.camera == Camera::Moving) main->SetPosition(main->position() + engine::Vector3(0, 0, frame % 2 ? 1e-3f : -1e-3f));
      level.tools.s.world.Frame();
      if (session.Settled()) settledOn = frame;
    }
    EXPECT_EQ(settledOn, c.settledOnFrame) << "case " << static_cast<int>(c.camera);
    EXPECT_EQ(session.act, BotSession::Act::Settle);
  }
  CustomGameManager::isGameOn = true;
}

}  // namespace atelier::test
