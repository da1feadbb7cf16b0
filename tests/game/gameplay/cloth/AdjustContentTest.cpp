// The adjust garments of the real level scenes: started as Character starts them, every objective
// finds its anchor copy and a line of some length, and one drag onto the target is perfect.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

class AdjustContent : public ::testing::TestWithParam<std::string> {};

TEST_P(AdjustContent, EveryObjectiveStartsAndCanBeSnappedOnItsTarget) {
  TestWorld world;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Screen::SetSize(540, 960);
  ASSERT_TRUE(engine::SceneManager::LoadScene(std::string("scenes/") + GetParam() + ".scene.json")) << world.log().Dump();
  world.Frames(2);
  Character* character = engine::FindObjectOfType<Character>();
  ASSERT_NE(character, nullptr) << world.log().Dump();
  character->SetEnabled(false);  // the garments are driven here, not by the level's sequence
  std::vector<CharacterClothAdjust*> cloths = engine::FindObjectsOfType<CharacterClothAdjust>();
  ASSERT_FALSE(cloths.empty());
  for (CharacterClothAdjust* cloth : cloths) {
    SCOPED_TRACE(cloth->gameObject()->name());
    ASSERT_GT(cloth->clothAmount(), 0);
    cloth->SetupCamera(character->_gameCamera.get());
    for (const auto& ref : cloth->objectives()) {
      CharacterClothAdjustObjective* o = ref.get();
      ASSERT_NE(o, nullptr);
      SCOPED_TRACE(o->gameObject()->name());
      ASSERT_NE(o->anchor(), nullptr);
      ASSERT_NE(o->anchorTarget(), nullptr);
      EXPECT_NE(o->anchorAnimator(), nullptr);
      EXPECT_GT(engine::Vector3::Distance(o->startPoint(), o->endPoint()), 0.02f);
    }
    for (const auto& ref : cloth->objectives()) {
      CharacterClothAdjustObjective* o = ref.get();
      const engine::Vector3 s = o->startPoint(), e = o->endPoint();
      ASSERT_TRUE(cloth->StartModification(o, s, false));
      // The finger sweeps on along the line until the anchor snaps (the drag starts slow).
      for (float k = 1.0f; k < 6.0f && !o->isPerfect(); k += 0.002f) cloth->DoModification(s + (e - s) * k);
      EXPECT_TRUE(o->isPerfect());
      cloth->EndModification();
      EXPECT_TRUE(o->isDone());
    }
    for (const auto& ref : cloth->objectives()) EXPECT_TRUE(ref->isDone()) << ref->gameObject()->name();
    world.Seconds(1.6f);
    EXPECT_FALSE(cloth->active());
  }
  EXPECT_FALSE(world.log().Has(engine::LogLevel::Error, "CharacterClothAdjust")) << world.log().Dump();
}

INSTANTIATE_TEST_SUITE_P(Levels, AdjustContent, ::testing::Values("Tutorial 1", "Tutorial 2", "Game 1"), WithoutSpaces);

}  // namespace
}  // namespace atelier::test
