// The bot's adjust step on the first level of the game's content: every ring of the garment
// dragged onto its target and rated perfect, and a ring that stays off screen ending the run after
// five tries with the reason.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/AdjustStepPlayer.h"
#include "game/bot/BotSession.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/game/bot/BotStage.h"

namespace atelier::test {
namespace {

// "Tutorial 1" in GAME (the play button's work done by hand), its adjust step begun.
struct FirstAdjust {
  FirstAdjust() {
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::Screen::SetSize(540, 960);
    CustomGameManager::isGameOn = false;
    if (!engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json")) return;
    world.Frames(2);
    GlobalStateManager* states = engine::FindObjectOfType<GlobalStateManager>();
    if (!states) return;
    states->ChangeGameState(BaseTemplate::Utils::GameState::GAME);
    begun = stage.Begin(adjust, GameplayAction::Adjust, 20.0f);
    cloth = stage.session.CurrentCloth<CharacterClothAdjust>();
  }

  std::vector<std::string>& ratings() { return stage.session.report.steps.back().ratings; }

  TestWorld world;
  BotStage stage{world};
  AdjustStepPlayer adjust{stage.session};
  bool begun = false;
  CharacterClothAdjust* cloth = nullptr;
};

}  // namespace

TEST(AdjustStepPlayer, DragsEveryRingOfTheGarmentOntoItsTarget) {
  FirstAdjust f;
  ASSERT_TRUE(f.begun) << f.world.log().Dump();
  ASSERT_NE(f.cloth, nullptr);
  const auto& objectives = f.cloth->objectives();
  ASSERT_GE(objectives.size(), 2u);
  ASSERT_TRUE(f.stage.Play(f.adjust, [&] { return f.ratings().size() == objectives.size(); }, 60.0f))
      << f.stage.session.report.stuck;
  for (size_t i = 0; i < objectives.size(); ++i) {
    EXPECT_EQ(f.ratings()[i], "Perfect") << "objective " << i + 1;
    EXPECT_FALSE(objectives[i]->active()) << "objective " << i + 1 << " placed";
    // A drag that stalls short of the target is let go and tried again.
    const int tries = f.stage.session.attempts[objectives[i].get()];
    EXPECT_GE(tries, 1) << "objective " << i + 1;
    EXPECT_LE(tries, BotSession::kMaxAttempts) << "objective " << i + 1;
  }
  EXPECT_FALSE(f.stage.session.finger.down());
  EXPECT_EQ(f.adjust.objectiveIndex(), static_cast<int>(objectives.size()) - 1);
}

TEST(AdjustStepPlayer, ARingThatStaysOffScreenEndsTheRunAfterFiveTries) {
  FirstAdjust f;
  ASSERT_TRUE(f.begun) << f.world.log().Dump();
  ASSERT_NE(f.cloth, nullptr);
  CharacterClothAdjustObjective* first = f.cloth->objectives().front().get();
  ASSERT_NE(first->anchor(), nullptr);
  engine::Transform* ring = first->anchor()->transform();
  ring->SetPosition(ring->position() + engine::Vector3(100, 0, 0));
  EXPECT_FALSE(f.stage.Play(f.adjust, [] { return false; }, 60.0f));
  EXPECT_EQ(f.stage.session.report.stuck, "Adjust: objective 1 of garment 1 not placed after 5 tries");
  EXPECT_EQ(f.stage.session.attempts[first], 5);
  EXPECT_TRUE(first->active());
  EXPECT_TRUE(f.ratings().empty());
  EXPECT_EQ(f.adjust.Where(), ", objective 1");
}

}  // namespace atelier::test
