// The first level's adjust step from the game's content, played through the finger: a release
// short of the target shows "Almost", a pull past it "Too Far", and a release on it "Perfect".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/BotFinger.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::Vector2;
using engine::Vector3;

Vector2 OnScreen(Vector3 world) {
  const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

struct FirstLevel {
  FirstLevel() {
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::Screen::SetSize(540, 960);
    CustomGameManager::isGameOn = false;
    loaded = engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json");
    world.Frames(2);
  }

  // Plays frames (the finger's queued moves included) until `done` holds, at most `seconds`.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      finger.Tick();
      world.Frame();
    }
    return done();
  }

  // Presses on the objective's ring and moves along its line on screen, a few pixels a frame,
  // towards the target (or, `back`, towards the start) until `stop` holds; then lifts.
  bool Drag(CharacterClothAdjustObjective* o, const std::function<bool()>& stop, bool back = false) {
    const Vector2 ring = OnScreen(o->anchor()->transform()->position());
    const Vector2 dir = (OnScreen(o->endPoint()) - OnScreen(o->startPoint())).normalized() * (back ? -1.0f : 1.0f);
    finger.Down(ring);
    world.Frame();
    if (!player->adjustActive()) return false;
    Vector2 at = ring;
    const bool reached = Until(
        [&] {
          if (stop()) return true;
          at = at + dir * 1.5f;
          finger.MoveTo(at);
          return false;
        },
        20.0f);
    finger.Up();
    world.Frame();
    return reached;
  }

  TestWorld world;
  BotFinger finger;
  bool loaded = false;
  Character* character = nullptr;
  Player* player = nullptr;
  ModificationStatus* status = nullptr;
  CharacterClothAdjust* cloth = nullptr;
};

}  // namespace

TEST(LevelAdjust, ShortOfTheTargetIsAlmostPastItTooFarAndOnItPerfect) {
  FirstLevel l;
  ASSERT_TRUE(l.loaded) << l.world.log().Dump();
  l.character = engine::FindObjectOfType<Character>();
  l.player = engine::FindObjectOfType<Player>();
  l.status = l.character ? l.character->_status.get() : nullptr;
  ASSERT_NE(l.player, nullptr);
  ASSERT_NE(l.status, nullptr);
  engine::FindObjectOfType<GlobalStateManager>()->ChangeGameState(BaseTemplate::Utils::GameState::GAME);
  // The intro ends, the first garment starts and the camera settles on it.
  ASSERT_TRUE(l.Until(
      [&] {
        l.cloth = engine::FindObjectOfType<CharacterClothAdjust>();
        return CustomGameManager::isGameOn && l.character->isAvailable() && l.cloth && l.cloth->active();
      },
      10.0f));
  l.world.Seconds(1.5f);
  CharacterClothAdjustObjective* first = l.cloth->objectives().front().get();
  ASSERT_NE(first, nullptr);

  ASSERT_TRUE(l.Drag(first, [&] { return first->currentBlend() >= 60 && !first->isPerfect(); }));
  l.world.Frame();
  EXPECT_EQ(l.status->text(), "Almost");
  EXPECT_TRUE(first->active()) << "a near miss can be tried again";
  EXPECT_FALSE(l.character->isWaiting()) << "a result short of perfect does not lock input";

  ASSERT_TRUE(l.Drag(first, [&] { return first->currentBlend() > 175; }));
  l.world.Frame();
  EXPECT_EQ(l.status->text(), "Too Far");
  EXPECT_TRUE(first->active());

  // From beyond the target back onto it.
  ASSERT_TRUE(l.Drag(first, [&] { return first->isPerfect(); }, true));
  l.world.Seconds(0.5f);
  EXPECT_EQ(l.status->text(), "Perfect");
  EXPECT_FALSE(first->active()) << "done";
}

}  // namespace atelier::test
