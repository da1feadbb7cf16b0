// The end of every level scene of the game's own content, from the validation of the accessory
// step: the character strikes its end pose and the HUD opens the pose panel (one cell per pose of
// the list); a pose is tried on, back goes to the items and the validation brings the panel back;
// the shutter closes it and the level reaches SUCCESS. With an OpenGL context the success screen's
// photo is a real picture of the posed character at the size of the photo frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/ItemObject.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/gameplay/Player.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/CustomGameView.h"
#include "game/screens/CustomSuccessView.h"
#include "game/screens/EndLevel.h"
#include "game/screens/EndScreenshot.h"
#include "game/screens/EndScreenshotPose.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::GameContentDir;
using atelier::test::TestWorld;
using BaseTemplate::Utils::GameState;
using engine::GameObject;

namespace {

class LevelCapture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    atelier::test::ResetGameFlags();
    EndScreenshotPose::ResetClassState();
    Player::ZoomRatio = 0;
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::Screen::SetSize(540, 960);
  }
  void TearDown() override { atelier::test::ResetGameFlags(); }

  // Loads the level and plays it to the pose panel: its steps skipped to the accessory step, whose
  // FINISH validates the items and ends the dressing.
  void PlayToThePose() {
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w->log().Dump();
    w->Frames(2);
    character = w->engine().FindObjectOfType<Character>();
    ASSERT_NE(character, nullptr);
    GlobalStateManager::Instance()->ChangeGameState(GameState::GAME);
    w->Seconds(3);  // the curtain intro
    ASSERT_TRUE(CustomGameManager::isGameOn);
    while (character->gameplayIndex() < static_cast<int>(character->_gameplays.size()) - 1) character->HandleNextGameplay();
    w->Seconds(1.5f);  // the item panel opens
    CustomGameView::Find()->OnFinishButton();
    w->Seconds(2.5f);  // the validation's second, the ending's half second and the camera's move
    panel = w->engine().FindObjectOfType<EndScreenshot>(true);
    ASSERT_NE(panel, nullptr);
  }
  std::vector<EndScreenshotPose*> Shown() const {
    std::vector<EndScreenshotPose*> out;
    for (EndScreenshotPose* cell : panel->Cells())
      if (cell->gameObject()->activeSelf()) out.push_back(cell);
    return out;
  }
  EndScreenshotPose* CellOf(const std::string& pose) const {
    for (EndScreenshotPose* cell : Shown())
      if (cell->pose().name == pose) return cell;
    return nullptr;
  }
  std::string AvatarState() { return character->startAvatarAnimator()->GetCurrentAnimatorStateInfo(0).name; }

  std::unique_ptr<TestWorld> w = std::make_unique<TestWorld>();
  Character* character = nullptr;
  EndScreenshot* panel = nullptr;
};

TEST_P(LevelCapture, ThePosePanelComesWithTheEndPoseAndTheShutterEndsTheLevel) {
  PlayToThePose();
  EXPECT_TRUE(character->isPosing());
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy()) << "the HUD opened the pose panel";
  EXPECT_EQ(Shown().size(), panel->_poses.size());

  EndScreenshotPose* lean = CellOf("Lean");
  ASSERT_NE(lean, nullptr);
  lean->Select();
  w->Seconds(0.6f);
  EXPECT_EQ(AvatarState(), "Lean");

  panel->Back();
  w->Frames(2);
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
  EXPECT_FALSE(character->isPosing());
  w->Seconds(1);
  CustomGameView::Find()->OnFinishButton();
  w->Seconds(2.5f);
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy()) << "validated again, posing again";

  engine::Transform* shutter = panel->transform()->Find("Shutter");
  ASSERT_NE(shutter, nullptr);
  shutter->gameObject()->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
  w->Seconds(0.3f);
  EXPECT_EQ(GlobalStateManager::Instance()->CurrentGameState, GameState::SUCCESS);
  // The success screen took the photo: the feed's first post with its likes.
  EndLevel* endLevel = w->engine().FindObjectOfType<EndLevel>(true);
  ASSERT_NE(endLevel, nullptr);
  ASSERT_NE(endLevel->photo(), nullptr);
  EXPECT_GE(endLevel->likeCount(), 100);
  EXPECT_LE(endLevel->likeCount(), 199);
  EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), 1);
  EXPECT_TRUE(atelier::test::Has(SettingsKeys::kInstagramPost.Get(0), "\"likes\":" + std::to_string(endLevel->likeCount())));
}

// The level's own wiring: the HUD's pose panel with its shutter and back button, the success
// screen's photo part with the spine's capture camera (under the main camera, off until the photo)
// and burst, the photo frame, and the photo layer that only the capture camera draws.
TEST_P(LevelCapture, TheLevelWiresThePanelThePhotoAndItsCamera) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w->log().Dump();
  w->Frames(2);
  CustomGameView* hud = CustomGameView::Find();
  ASSERT_NE(hud, nullptr);
  EndScreenshot* poses = hud->_endScreenshot.get();
  ASSERT_NE(poses, nullptr);
  EXPECT_FALSE(poses->gameObject()->activeSelf()) << "shown only while posing";
  const auto boundTo = [](engine::Transform* control) {
    if (!control) return std::string("missing");
    auto* button = control->gameObject()->GetComponent<engine::Button>();
    if (!button || button->onClickCalls().size() != 1) return std::string("no single call");
    return button->onClickCalls()[0].method;
  };
  EXPECT_EQ(boundTo(poses->transform()->Find("Shutter")), "TakeEndScreenshot");
  EXPECT_EQ(boundTo(poses->transform()->Find("BackButton")), "Back");

  EndLevel* endLevel = w->engine().FindObjectOfType<EndLevel>(true);
  ASSERT_NE(endLevel, nullptr);
  engine::Camera* capture = endLevel->_camera.get();
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(capture, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(capture->transform()->parent(), main->transform());
  EXPECT_FALSE(capture->enabled());
  const int photoLayer = 1 << engine::LayerMask::NameToLayer("Photo");
  EXPECT_NE(capture->cullingMask() & photoLayer, 0);
  EXPECT_EQ(main->cullingMask() & photoLayer, 0);
  EXPECT_EQ(capture->cullingMask() & (1 << engine::LayerMask::NameToLayer("UI")), 0);
  EXPECT_EQ(capture->cullingMask() & (1 << engine::LayerMask::NameToLayer("Anchor")), 0);
  ASSERT_EQ(endLevel->_emitters.size(), 1u);
  EXPECT_NE(endLevel->_emitters[0].get(), nullptr);
  EXPECT_EQ(endLevel->photoWidth(), 320);
  EXPECT_EQ(endLevel->photoHeight(), 320);
  EXPECT_EQ(endLevel->_likeText->text(), EndLevel::kNoLikesText);
  auto* success = w->engine().FindObjectOfType<CustomSuccessView>(true);
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->endLevel(), endLevel) << "the success screen's photo part";
  EXPECT_NE(endLevel->_instagram.get(), nullptr) << "the feed takes the photo";
  EXPECT_NE(endLevel->_fortuneWheel.get(), nullptr);
  EXPECT_EQ(endLevel->_collectedPanels.size(), 2u);
}

// The pose list: at least six poses, each an animator state of the avatar and of its cloth rig,
// with its picture and a face shape of the heads; the first free; two sold for coins, one for a
// video and one free by default (price 0); each item sells the pose under the pose's own name.
TEST_P(LevelCapture, ThePoseListHasItsStatesFacesAndPrices) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w->log().Dump();
  w->Frames(2);
  character = w->engine().FindObjectOfType<Character>();
  ASSERT_NE(character, nullptr);
  const std::vector<AvatarPose>& list = CustomGameView::Find()->_endScreenshot->_poses;
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(list[0].item.get(), nullptr) << "the first pose is everyone's";
  int coins = 0, videos = 0, freeByDefault = 0;
  for (const AvatarPose& pose : list) {
    for (engine::Animator* animator : {character->startAvatarAnimator(), character->_clothAnimator.get()}) {
      bool found = false;
      for (const engine::AnimatorState& state : animator->controller()->layers()[0].states) found = found || state.name == pose.name;
      EXPECT_TRUE(found) << pose.name << " is no state of " << animator->gameObject()->name();
    }
    EXPECT_NE(pose.thumbnail.get(), nullptr) << pose.name;
    EXPECT_GE(pose.faceBlendshape, 0) << pose.name;
    EXPECT_LT(pose.faceBlendshape, character->head()->blendShapeCount()) << pose.name;
    if (const ItemObject* item = pose.item.get()) {
      EXPECT_EQ(item->label, pose.name) << "the shop's preview plays the state named by the label";
      EXPECT_EQ(item->itemType, "Pose") << pose.name;
      coins += item->buyingType == BuyingType::Currency && item->price > 0;
      videos += item->buyingType == BuyingType::RV;
      freeByDefault += item->buyingType == BuyingType::Currency && item->price == 0;
    }
  }
  EXPECT_EQ(coins, 2);
  EXPECT_EQ(videos, 1);
  EXPECT_EQ(freeByDefault, 1);
}

// The share of the pixels of two pictures of one size that differ by more than a little.
double Differing(const std::vector<std::uint8_t>& pa, const std::vector<std::uint8_t>& pb) {
  size_t differ = 0;
  for (size_t i = 0; i + 3 < pa.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int{pa[i + c]} - int{pb[i + c]}));
    differ += d > 24;
  }
  return static_cast<double>(differ) / static_cast<double>(pa.size() / 4);
}

// The photo is taken the same way in every level (the level spine's camera, the level UI's frame).
using LevelPhoto = LevelCapture;

TEST_P(LevelPhoto, IsARealPictureOfThePosedCharacterAtTheFramesSize) {
  std::string error;
  std::shared_ptr<engine::GlContext> context = atelier::test::SharedGlContext(&error);
  if (!context) GTEST_SKIP() << "no OpenGL context can be made here (" << error << "): picture test skipped";
  engine::Rendering::SetBackend(std::make_unique<engine::GlBackend>(context));
  PlayToThePose();
  CellOf("Wave")->Select();
  w->Seconds(0.6f);

  EndLevel* endLevel = w->engine().FindObjectOfType<EndLevel>(true);
  ASSERT_NE(endLevel, nullptr);
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  const engine::Vector3 from = main->transform()->position();
  // The success screen's end-of-level step takes the photo (CustomSuccessView.EndLevel).
  endLevel->TakeScreenshot();
  w->Frame();
  engine::Texture* photo = endLevel->photo();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), endLevel->photoWidth());
  EXPECT_EQ(photo->height(), endLevel->photoHeight());
  EXPECT_EQ(photo->width(), 320) << "the frame's size, not the screen's";
  EXPECT_EQ(photo->height(), 320);
  EXPECT_NEAR((endLevel->_camera->transform()->position() - (from + engine::Vector3(0, 0.7f, 0))).magnitude(), 0, 1e-3f);

  // The same view without the character: the character is in the photo (the whole figure on the
  // stage, standing low in it: the camera looks from 0.7 above the main camera).
  const std::vector<std::uint8_t> withCharacter = photo->pixels();
  character->avatar()->gameObject()->SetActive(false);
  character->_clothAnimator->gameObject()->SetActive(false);
  endLevel->Screenshot();
  const double share = Differing(withCharacter, endLevel->photo()->pixels());
  EXPECT_GT(share, 0.015) << "the character covers " << share * 100 << " % of the photo";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCapture, ::testing::Values("Tutorial 1", "Tutorial 2", "Game 1"),
                         atelier::test::WithoutSpaces);
INSTANTIATE_TEST_SUITE_P(Levels, LevelPhoto, ::testing::Values("Tutorial 1"), atelier::test::WithoutSpaces);

}  // namespace
