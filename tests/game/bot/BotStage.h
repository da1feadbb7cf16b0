#pragma once
// For the bot's tests: a Player beside a character built in code, the game's own content folder,
// a stage that plays one step with a single step player, doing by hand what the conductor does
// around it (the session finds the character and player, the step begins once the game takes
// input, and after every frame the player plays and the finger's events go out), and the tools
// level (resize, smooth, accessories) made ready for it.
#include <functional>
#include <string>

#include "game/bot/BotSession.h"
#include "game/gameplay/GameplayAction.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"
#include "tests/support/RunProgram.h"  // Required for: GameContentDir
#include "tests/support/TestWorld.h"

namespace engine {
class GameObject;
}
class Character;
class Player;
class StepPlayer;

namespace atelier::test {

Player* AddBotPlayer(TestWorld& world, Character* character, engine::GameObject* gameCamera);

class BotStage {
 public:
  explicit BotStage(TestWorld& world) : world_(world) {}

  // Runs frames until the game takes input in a step of `action` (at most `seconds`), then begins
  // the step for `player` as the conductor does. False when that step never comes.
  bool Begin(StepPlayer& player, GameplayAction action, float seconds);
  // Frames, each followed by the player's turn and the finger's events, until `done` holds, the
  // run is over or `seconds` have passed. Whether `done` held.
  bool Play(StepPlayer& player, const std::function<bool()>& done, float seconds);

  BotSession session;

 private:
  TestWorld& world_;
};

// The level of ToolsScene with a Player taking the finger, entered as the play button does.
struct ToolsLevel {
  ToolsLevel();

  ToolsScene tools;
  Player* player = nullptr;
  BotStage stage{tools.s.world};
};

}  // namespace atelier::test
