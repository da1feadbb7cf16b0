// The first level's adjust step from the game's content, played through the finger: a release
// short of the target shows "Almost", a pull past it "Too Far", and a release on it "Perfect"; the
// HUD's first-adjust hint follows the first spot; the chat, beside the character, waits for that
// first "Perfect" and greets it with a positive burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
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
#include "game/persistent/SettingsKeys.h"
#include "game/screens/CustomGameView.h"
#include "game/screens/Chat.h"
#include "game/screens/EmojiEmitter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::GameObject;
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

// Loads the level, enters GAME and waits for the first garment, its camera settled.
CharacterClothAdjustObjective* StartFirstGarment(FirstLevel& l) {
  l.character = engine::FindObjectOfType<Character>();
  l.player = engine::FindObjectOfType<Player>();
  l.status = l.character ? l.character->_status.get() : nullptr;
  if (!l.player || !l.status) return nullptr;
  engine::FindObjectOfType<GlobalStateManager>()->ChangeGameState(BaseTemplate::Utils::GameState::GAME);
  if (!l.Until(
          [&] {
            l.cloth = engine::FindObjectOfType<CharacterClothAdjust>();
            return CustomGameManager::isGameOn && l.character->isAvailable() && l.cloth && l.cloth->active();
          },
          10.0f))
    return nullptr;
  l.world.Seconds(1.5f);
  return l.cloth->objectives().front().get();
}

}  // namespace

TEST(LevelAdjust, TheAdjustTouchesAndRatingsPlayTheirHaptics) {
  using engine::HapticPattern;
  using Patterns = std::vector<HapticPattern>;
  auto played = [] {
    Patterns out;
    for (const engine::HapticPlay& p : engine::Haptics::Played()) out.push_back(p.pattern);
    engine::Haptics::ClearPlayed();
    return out;
  };
  for (bool on : {true, false}) {
    FirstLevel l;
    ASSERT_TRUE(l.loaded) << l.world.log().Dump();
    SettingsKeys::kHaptics.Set(on ? 1 : 0);
    CharacterClothAdjustObjective* first = StartFirstGarment(l);
    ASSERT_NE(first, nullptr);
    played();
    // Press (modification); at the release the "Almost" rating (warning), then the end of the touch.
    ASSERT_TRUE(l.Drag(first, [&] { return first->currentBlend() >= 60 && !first->isPerfect(); }));
    l.world.Frame();
    ASSERT_EQ(l.status->text(), "Almost");
    EXPECT_EQ(played(), on ? (Patterns{HapticPattern::SoftImpact, HapticPattern::Warning, HapticPattern::SoftImpact})
                           : Patterns{});
    // Onto the target: press, the perfect step as it snaps on, release, "Perfect" (success).
    ASSERT_TRUE(l.Drag(first, [&] { return first->isPerfect(); }));
    l.world.Seconds(0.5f);
    ASSERT_EQ(l.status->text(), "Perfect");
    EXPECT_EQ(played(), on ? (Patterns{HapticPattern::SoftImpact, HapticPattern::SoftImpact, HapticPattern::SoftImpact,
                                       HapticPattern::Success})
                           : Patterns{});
  }
}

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

// The hint: its grab panel over a dimmed screen; the drag panel (and no more dimming) while the
// first spot is dragged; the grab panel again after a wrong drop; gone once the spot is fixed.
TEST(LevelAdjust, TheFirstLevelsHintFollowsTheFirstSpot) {
  FirstLevel l;
  ASSERT_TRUE(l.loaded) << l.world.log().Dump();
  CharacterClothAdjustObjective* first = StartFirstGarment(l);
  ASSERT_NE(first, nullptr);
  CustomGameView* hud = CustomGameView::Find();
  ASSERT_NE(hud, nullptr);
  GameObject* hint = hud->_firstAdjustOnboarding.get();
  auto panel = [&](int i) { return hint->transform()->GetChild(i)->gameObject()->activeSelf(); };
  ASSERT_TRUE(hint->activeSelf());
  EXPECT_TRUE(panel(Character::kFirstAdjustGrabPanel));
  EXPECT_FALSE(panel(Character::kFirstAdjustDragPanel));
  EXPECT_TRUE(hud->_firstAdjustOnboardingBackground->enabled());

  bool dragPanelShown = false;
  ASSERT_TRUE(l.Drag(first, [&] {
    dragPanelShown = dragPanelShown || (panel(Character::kFirstAdjustDragPanel) && !panel(Character::kFirstAdjustGrabPanel));
    return first->currentBlend() > 175;
  }));
  l.world.Frame();
  ASSERT_EQ(l.status->text(), "Too Far");
  EXPECT_TRUE(dragPanelShown);
  EXPECT_FALSE(hud->_firstAdjustOnboardingBackground->enabled());
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_TRUE(panel(Character::kFirstAdjustGrabPanel)) << "a wrong drop: grab it again";
  EXPECT_FALSE(panel(Character::kFirstAdjustDragPanel));

  ASSERT_TRUE(l.Drag(first, [&] { return first->isPerfect(); }, true));
  l.world.Seconds(0.5f);
  ASSERT_EQ(l.status->text(), "Perfect");
  EXPECT_FALSE(hint->activeSelf());
}

TEST(LevelAdjust, TheChatWaitsForTheFirstPerfectAndBurstsWithIt) {
  FirstLevel l;
  ASSERT_TRUE(l.loaded) << l.world.log().Dump();
  Chat* chat = engine::FindObjectOfType<Chat>();
  ASSERT_NE(chat, nullptr);
  CharacterClothAdjustObjective* first = StartFirstGarment(l);
  ASSERT_NE(first, nullptr);
  // On the very first level the chat stays hidden while the player tries; a miss past the target
  // sets its mood all the same.
  ASSERT_TRUE(l.Drag(first, [&] { return first->currentBlend() > 175; }));
  l.world.Frame();
  ASSERT_EQ(l.status->text(), "Too Far");
  EXPECT_FALSE(chat->active());
  EXPECT_EQ(chat->messageType(), ChatMessage::MessageType::Negative);
  EXPECT_TRUE(chat->messages().empty());

  ASSERT_TRUE(l.Drag(first, [&] { return first->isPerfect(); }, true));
  l.world.Seconds(0.3f);
  ASSERT_EQ(l.status->text(), "Perfect");
  EXPECT_TRUE(chat->active());
  EXPECT_EQ(chat->messageType(), ChatMessage::MessageType::Positive);
  EXPECT_TRUE(chat->_emojiPositiveEmitter->bursting());
  // The burst: comments from the positive list, quicker than the neutral stream.
  const size_t before = chat->messages().size();
  l.world.Seconds(1.0f);
  EXPECT_GE(chat->messages().size(), before + 2);
  const std::vector<std::string>& positives = chat->positives;
  const std::string newest = chat->messages().back()->_text->text();
  EXPECT_NE(std::find(positives.begin(), positives.end(), newest), positives.end()) << newest;
  EXPECT_FLOAT_EQ(chat->alpha(), 1.0f);
  EXPECT_FALSE(l.world.log().Has(engine::LogLevel::Error, "Chat")) << l.world.log().Dump();
}

}  // namespace atelier::test
