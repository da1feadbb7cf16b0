/*
 * Plays one bot step in a test world without the whole bot. Begin() runs frames until the wanted
 * action is current and readies the shared session, then Play() drives the step player and the
 * finger frame by frame. Begin() must succeed first, since it adds the report step that the
 * results go into.
 */
#include "tests/game/bot/BotStage.h"


#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/bot/StepPlayer.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Player.h"

namespace atelier::test {

Player* AddBotPlayer(TestWorld& world, Character* character, engine::GameObject* gameCamera) {
  engine::Engine& e = world.engine();
  // Awake is held back until the fields are filled, so the Player wakes with its character and
  // camera set.
  e.SuspendAwake();
  engine::GameObject* go = world.Object("Player");
  auto* player = go->AddComponent<Player>();
  player->_character = character;
  player->_gameCamera = gameCamera;
  player->_defaultCameraPoint = gameCamera;
  player->_cameraMoveDuration = 0.5f;
  e.ResumeAwake();
  e.AwakeTree(go);
  return player;
}

bool BotStage::Begin(StepPlayer& player, GameplayAction action, float seconds) {
  // 20 s gives 1201 checks, the first before any frame has run.
  for (int i = 0; i <= static_cast<int>(seconds * 60.0f); ++i) {
    if (!session.character) session.character = engine::FindObjectOfType<Character>();
    if (!session.player) session.player = engine::FindObjectOfType<Player>();
    // Ready() is asked first because currentGameplay() is dereferenced right after it.
    if (session.Ready() && session.character->currentGameplay()->action == action) {
      session.report.steps.push_back({"step", {}, {}});
      session.clothIndex = -1;
      session.attempts.clear();
      player.Reset();
      session.BeginSettle();
      player.Begin();
      return true;
    }
    world_.Frame();
  }
  return false;
}

bool BotStage::Play(StepPlayer& player, const std::function<bool()>& done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
    // Asked before over(), so a goal reached on the frame that ends the run still counts.
    if (done()) return true;
    if (session.over()) return false;
    world_.Frame();
    player.Play();
    session.finger.Tick();
  }
  return done();
}

ToolsLevel::ToolsLevel() {
  player = AddBotPlayer(tools.s.world, tools.s.character, tools.s.gameCamera);
  tools.s.Play();
}

}  // namespace atelier::test
