// The HUD of the game's own level UI (prefabs/ui/GameView.prefab.json) in every level scene: each
// object it names is there; nothing of the hints, the story, the strip or the gauge takes a
// pointer hit (the player's and the bot's finger reach the game through them); the rotation arrows
// are the topmost hit at their centres, under the names Player looks for; the gauge's cursor
// starts where its target marker meets the perfect fill; the milestone strip and the environment
// get their world from the HUD's set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Player.h"
#include "game/screens/CustomGameView.h"
#include "game/state/GameManager.h"
#include "game/state/MilestoneModel.h"
#include "game/views/EnvironmentView.h"
#include "game/views/MilestoneItemView.h"
#include "game/views/MilestoneProgressView.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::GameContentDir;
using atelier::test::TestWorld;
using engine::GameObject;

namespace {

class LevelHud : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::Screen::SetSize(540, 960);
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w.log().Dump();
    w.Frames(2);
    hud = CustomGameView::Find();
    ASSERT_NE(hud, nullptr);
  }

  // The graphics under `root` (inactive ones too) that take pointer hits.
  static std::vector<std::string> Hittable(GameObject* root) {
    std::vector<std::string> out;
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true))
      if (g->raycastTarget()) out.push_back(g->gameObject()->name());
    return out;
  }

  TestWorld w;
  CustomGameView* hud = nullptr;
};

}  // namespace

TEST_P(LevelHud, EveryObjectTheHudNamesIsThere) {
  const engine::TypeInfo& type = CustomGameView::StaticType();
  // Reference fields, except the item panel's (another piece of the level UI sets it).
  for (const engine::FieldInfo& field : type.fields) {
    if (field.type->kind != engine::Kind::Ref || field.name == "_itemSelection") continue;
    EXPECT_NE(field.type->getRef(field.Address(static_cast<void*>(hud))), nullptr) << field.name;
  }
  EXPECT_EQ(hud->Group(), hud->GetComponent<engine::CanvasGroup>());
  EXPECT_EQ(hud->_firstAdjustOnboarding->transform()->childCount(), 2) << "grab and drag panels";
  for (GameObject* hint : {hud->_rotationOnboarding.get(), hud->_zoomOnboarding.get()})
    EXPECT_NE(hint->transform()->GetChild(0)->gameObject()->GetComponentInChildren<engine::Animator>(true), nullptr)
        << hint->name() << ": its first child is the animated hand";
  ASSERT_GT(hud->_sizeGauge->transform()->childCount(), 0);
  EXPECT_NE(hud->_sizeGauge->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>(), nullptr)
      << "the gauge's first child shows the step's picture";
  EXPECT_NE(hud->_amazingFXPrefab->GetComponentInChildren<engine::ParticleSystem>(true), nullptr);
  EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << w.log().Dump();
}

TEST_P(LevelHud, HintsAndDisplaysLetTheFingerThrough) {
  std::vector<GameObject*> quiet = {hud->_firstAdjustOnboarding.get(), hud->_smoothOnboarding.get(),
                                    hud->_resizeOnboarding.get(),      hud->_adjustOnboarding.get(),
                                    hud->_rotationOnboarding.get(),    hud->_zoomOnboarding.get(),
                                    hud->_itemTextureOnboarding.get(), hud->_itemGroupOnboarding.get(),
                                    hud->_itemFinishOnboarding.get(),  hud->_sizeGauge.get(),
                                    hud->_amazingImage.get(),          hud->storyTextAnimator->gameObject()};
  quiet.push_back(hud->_levelLabel->gameObject());
  quiet.push_back(engine::FindObjectOfType<MilestoneProgressView>()->gameObject());
  for (GameObject* root : quiet) EXPECT_EQ(Hittable(root), std::vector<std::string>{}) << root->name();
}

TEST_P(LevelHud, TheRotationArrowsAreTheTopmostHitsAtTheirCentres) {
  hud->Show(true);
  for (GameObject* set : {hud->_rotationUI.get(), hud->_rotationSecondaryUI.get()}) {
    hud->SetRotationUI(set == hud->_rotationUI.get());
    hud->SetSecondaryRotationUI(set == hud->_rotationSecondaryUI.get());
    for (const char* name : {Player::kArrowLeftName, Player::kArrowRightName}) {
      engine::Transform* arrow = set->transform()->Find(name);
      ASSERT_NE(arrow, nullptr) << set->name() << "/" << name;
      const engine::Vector2 centre = static_cast<engine::RectTransform*>(arrow)->screenRect().center();
      std::vector<engine::RaycastResult> hits = engine::EventSystem::RaycastAll(centre);
      ASSERT_FALSE(hits.empty()) << name;
      EXPECT_EQ(hits.front().gameObject->name(), name) << set->name();
    }
  }
}

TEST_P(LevelHud, TheGaugeCursorStartsWhereThePerfectFillMeetsTheMarker) {
  // Cursor at M (1 - 2p), marker at 160 (1 - t), perfect fill p = t / 2: they meet for M = 160.
  EXPECT_FLOAT_EQ(hud->maxSizeGaugeCursorOffset(), CustomGameView::kGaugeTargetSpan);
}

TEST_P(LevelHud, TheStripAndTheEnvironmentHaveTheirWorld) {
  MilestoneModel* model = hud->milestoneModel.get();
  ASSERT_NE(model, nullptr);
  ASSERT_GT(model->TotalLevelCount(), 0);
  auto* strip = engine::FindObjectOfType<MilestoneProgressView>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->milestoneModel.get(), model) << "one model for the HUD and its strip";
  WorldModel* world = model->GetWorldModelForLevel(GameManager::Instance()->CurrentLevel());
  ASSERT_NE(world, nullptr);
  std::vector<MilestoneItemView*> items = strip->itemsContainer->gameObject()->GetComponentsInChildren<MilestoneItemView>();
  EXPECT_EQ(static_cast<int>(items.size()), world->levelAmount);
  auto* environment = engine::FindObjectOfType<EnvironmentView>();
  ASSERT_NE(environment, nullptr);
  EXPECT_NE(environment->CurrentEnvironment(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHud, ::testing::Values("Tutorial 1", "Tutorial 2", "Game 1"), atelier::test::WithoutSpaces);
