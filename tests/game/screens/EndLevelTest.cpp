// The photo of the end of a level and its likes: the like count after the number of posts, the
// capture camera taken off its parent and raised above the main camera by the zoom, the photo of
// the frame's size (not the screen's), the curtain left out, the count-up over two seconds after
// a second's wait with the burst at its end, and the fortune wheel's hidden panels.
#include "game/screens/EndLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Player.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using engine::GameObject;
using engine::Vector3;

namespace {

TEST(EndLevelRules, TheLikesGrowWithThePostsBefore) {
  struct Case {
    int posts, r, likes;
  };
  // r + (100 p + 100)(p + 1): 100..199 for the first post, 400..499 for the second, 10,000..10,099
  // for the tenth.
  for (const Case& c : {Case{0, 0, 100}, Case{0, 99, 199}, Case{1, 0, 400}, Case{1, 99, 499}, Case{2, 50, 950},
                        Case{9, 0, 10000}, Case{9, 99, 10099}, Case{-3, 7, 107}}) {
    EXPECT_EQ(EndLevel::LikesFor(c.posts, c.r), c.likes) << c.posts << " posts, r " << c.r;
  }
  // Far beyond any real feed, the count holds at the largest int instead of wrapping round.
  EXPECT_EQ(EndLevel::LikesFor(1 << 20, 99), 2147483647);
}

TEST(EndLevelRules, TheCaptureCameraStandsAboveTheMainCameraByTheZoom) {
  struct Case {
    float zoom, raise;
  };
  // Lerp(0.7, 0.3, ratio clamped to 0..1).
  for (const Case& c : {Case{0, 0.7f}, Case{0.5f, 0.5f}, Case{1, 0.3f}, Case{-1, 0.7f}, Case{3, 0.3f}}) {
    const Vector3 p = EndLevel::CapturePosition({1, 2, -4}, c.zoom);
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2 + c.raise, 1e-5f) << "zoom " << c.zoom;
    EXPECT_NEAR(p.z, -4, 1e-5f);
  }
}

TEST(EndLevelRules, TheCountShowsItsRoundedValueUpToTheLikes) {
  EXPECT_EQ(EndLevel::CountText(0, 150), "0 likes");
  EXPECT_EQ(EndLevel::CountText(2.5, 150), "2 likes") << "halves to even";
  EXPECT_EQ(EndLevel::CountText(3.5, 150), "4 likes");
  EXPECT_EQ(EndLevel::CountText(149.6, 150), "150 likes");
  EXPECT_EQ(EndLevel::CountText(152.4, 150), "150 likes") << "never past the likes";
}

// The success screen's photo part as a level lays it out: a main camera, the capture camera under
// a parent that turns and scales it, the frame (300 × 200, not the screen's size), the labels, a
// burst and an environment's curtain.
class EndLevelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(540, 960);
    Player::ZoomRatio = 0;
    GameObject* mainObject = w.Object("Main Camera");
    mainObject->SetTag("MainCamera");
    mainObject->transform()->SetPosition({0.2f, 1.4f, -3.6f});
    mainObject->transform()->SetRotation(engine::Quaternion::Euler({12, 5, 0}));
    main = mainObject->AddComponent<engine::Camera>();
    GameObject* rig = w.Object("Rig");
    rig->transform()->SetPosition({3, 0, 0});
    rig->transform()->SetRotation(engine::Quaternion::Euler({0, 90, 0}));
    rig->transform()->SetLocalScale({2, 2, 2});
    GameObject* captureObject = GameObject::Create("CaptureCamera", rig->transform());
    capture = captureObject->AddComponent<engine::Camera>();
    capture->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
    capture->SetEnabled(false);
    curtain = w.Object(EndLevel::kCurtainName);

    GameObject* part = w.Object("EndLevel");
    group = part->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    endLevel = part->AddComponent<EndLevel>();
    GameObject* frame = GameObject::Create("Frame", part->transform());
    auto* rect = frame->ReplaceTransform<engine::RectTransform>();
    rect->SetSizeDelta({300.7f, 200.2f});
    endLevel->_screenshot = frame->AddComponent<engine::Image>();
    endLevel->_screenshot->SetColor({0.9f, 0.9f, 0.95f, 1});  // the frame's colour before the photo
    endLevel->_likeText = GameObject::Create("Likes", part->transform())->AddComponent<engine::Text>();
    endLevel->_avatarName = GameObject::Create("Name", part->transform())->AddComponent<engine::Text>();
    GameObject* burstObject = GameObject::Create("Burst", part->transform());
    burstObject->SetActive(false);
    burst = burstObject->AddComponent<engine::ParticleSystem>();
    burst->main().playOnAwake = false;
    burstObject->SetActive(true);
    endLevel->_emitters = {burst};
    endLevel->_camera = capture;
    w.Frame();
  }
  void TearDown() override { Player::ZoomRatio = 0; }
  std::string Likes() const { return endLevel->_likeText->text(); }

  TestWorld w;
  engine::Camera* main = nullptr;
  engine::Camera* capture = nullptr;
  GameObject* curtain = nullptr;
  EndLevel* endLevel = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::ParticleSystem* burst = nullptr;
};

TEST_F(EndLevelScene, BeforeThePhotoThePartIsHiddenAndTheLabelReadsNoLike) {
  EXPECT_EQ(Likes(), "0 like");
  EXPECT_EQ(group->alpha(), 0);
}

TEST_F(EndLevelScene, ThePhotoIsTakenFromAboveTheMainCameraAtTheFramesSize) {
  Player::ZoomRatio = 0.5f;
  endLevel->Screenshot();
  engine::Transform* t = capture->transform();
  EXPECT_EQ(t->parent(), nullptr) << "taken off its parent";
  const Vector3 want = main->transform()->position() + Vector3(0, 0.5f, 0);
  EXPECT_NEAR((t->position() - want).magnitude(), 0, 1e-4f);
  EXPECT_NEAR(engine::Quaternion::Angle(t->rotation(), main->transform()->rotation()), 0, 0.01f);
  EXPECT_NEAR((t->lossyScale() - Vector3::one()).magnitude(), 0, 1e-5f);
  EXPECT_FALSE(capture->enabled()) << "disabled again";
  EXPECT_EQ(capture->targetTexture(), nullptr);
  EXPECT_FALSE(curtain->activeSelf());

  engine::Texture* photo = endLevel->photo();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), 300);
  EXPECT_EQ(photo->height(), 200);
  EXPECT_EQ(photo->format(), engine::TextureFormat::RGB24);
  // The null backend reads back the camera's clear colour.
  const engine::Color c = photo->GetPixel(150, 100);
  EXPECT_NEAR(c.b, 0.6f, 0.01f);
  EXPECT_EQ(c.a, 1.0f);
  engine::Sprite* shown = endLevel->_screenshot->sprite();
  ASSERT_EQ(shown, endLevel->photoSprite());
  EXPECT_EQ(shown->texture(), photo);
  EXPECT_EQ(shown->pivot(), engine::Vector2(0, 0));
  EXPECT_EQ(shown->size(), engine::Vector2(300, 200));
  EXPECT_EQ(endLevel->_screenshot->color(), engine::Color::white()) << "the photo is shown untinted";
}

TEST_F(EndLevelScene, WithoutACaptureCameraNoPhotoIsTaken) {
  endLevel->_camera = nullptr;
  endLevel->Screenshot();
  EXPECT_EQ(endLevel->photo(), nullptr);
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "no capture camera"));
}

TEST_F(EndLevelScene, TheLikesCountUpOverTwoSecondsASecondAfterThePhotoThenTheBurstPlays) {
  SettingsKeys::kInstagramPostAmount.Set(1);
  SettingsKeys::kNickname.Set("Mila");
  endLevel->TakeScreenshot();
  EXPECT_EQ(endLevel->_avatarName->text(), "Mila");
  EXPECT_EQ(endLevel->photo(), nullptr) << "the photo waits for the end of the frame";
  w.Frame();
  ASSERT_NE(endLevel->photo(), nullptr);
  EXPECT_EQ(group->alpha(), 1) << "the part shows with its photo";
  const int likes = endLevel->likeCount();
  EXPECT_GE(likes, 400);
  EXPECT_LE(likes, 499);

  w.Seconds(0.95f);
  EXPECT_EQ(Likes(), "0 like") << "a second's wait before the count";
  std::vector<int> shown;
  for (int frame = 0; frame < 200 && !burst->isPlaying(); ++frame) {
    w.Frame();
    shown.push_back(std::stoi(Likes()));
  }
  ASSERT_TRUE(burst->isPlaying());
  EXPECT_EQ(Likes(), std::to_string(likes) + " likes");
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]) << "frame " << i;
  // A 60th of the likes × 0.5 a frame: 120 frames from the first step, give or take the wait's frame.
  EXPECT_NEAR(static_cast<int>(shown.size()), 123, 4);
}

TEST_F(EndLevelScene, TheWheelHidesTheCollectedPanels) {
  GameObject* a = w.Object("Collected A");
  GameObject* b = w.Object("Collected B");
  endLevel->_collectedPanels = {a, b};
  endLevel->SetupWheel();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

}  // namespace
