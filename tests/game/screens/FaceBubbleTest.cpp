// The face bubble: its close-up camera standing alone in the world, the bubble shown exactly while
// the level is played and the face is out of the main camera's view (behind the camera counts as
// out of view), and the close-up drawn into the bubble's window only while it shows.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/FaceBubble.h"
#include "game/state/CustomGameManager.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace face_bubble {

using engine::Vector3;

// A main camera at the origin looking along +z (60° high, 540 × 960 pixels), and the bubble at the
// top left of a canvas with its window and, below it, a turned and scaled close-up camera.
struct BubbleStage {
  BubbleStage() {
    engine::Screen::SetSize(540, 960);
    CustomGameManager::isGameOn = false;
    engine::Engine& e = world.engine();
    e.SuspendAwake();
    engine::GameObject* mainObject = world.Object("Main Camera");
    mainObject->SetTag("MainCamera");
    main = mainObject->AddComponent<engine::Camera>();
    main->SetFieldOfView(60);
    canvas = world.Object("UI");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create("FaceBubble", canvas->transform());
    engine::RectTransform* rect = engine::EnsureRectTransform(go);
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({36, -300});
    rect->SetSizeDelta({300, 300});
    group = go->AddComponent<engine::CanvasGroup>();
    bubble = go->AddComponent<FaceBubble>();
    window = engine::EnsureRectTransform(engine::GameObject::Create("Window", go->transform()));
    window->SetSizeDelta({234, 234});
    engine::GameObject* closeUpObject = engine::GameObject::Create("CloseUp", go->transform());
    closeUpObject->transform()->SetLocalEulerAngles(Vector3(10, 20, 30));
    closeUpObject->transform()->SetLocalScale(Vector3(3, 3, 3));
    closeUp = closeUpObject->AddComponent<engine::Camera>();
    closeUp->SetEnabled(false);
    bubble->_camera = closeUp;
    bubble->_position = Vector3(0, 1.6f, -1);
    bubble->_window = window;
    e.ResumeAwake();
    e.AwakeTree(mainObject);
    e.AwakeTree(canvas);
  }
  ~BubbleStage() { CustomGameManager::isGameOn = false; }

  TestWorld world;
  engine::Camera* main = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::CanvasGroup* group = nullptr;
  FaceBubble* bubble = nullptr;
  engine::RectTransform* window = nullptr;
  engine::Camera* closeUp = nullptr;
};

TEST(FaceBubbleCamera, StandsAloneAtItsPositionUnrotatedAtUnitScale) {
  BubbleStage s;
  s.world.Frame();
  engine::Transform* t = s.closeUp->transform();
  EXPECT_EQ(t->parent(), nullptr);
  EXPECT_LT(Vector3::Distance(t->position(), Vector3(0, 1.6f, -1)), 1e-5f);
  EXPECT_LT(engine::Quaternion::Angle(t->rotation(), engine::Quaternion::identity()), 1e-3f);
  EXPECT_LT(Vector3::Distance(t->lossyScale(), Vector3(1, 1, 1)), 1e-5f);
  EXPECT_FALSE(s.closeUp->enabled()) << "hidden: the close-up draws nothing";
  EXPECT_EQ(s.group->alpha(), 0.0f);
}

TEST(FaceBubbleVisibility, ShownExactlyWhileTheGameIsOnAndTheFaceIsOutOfView) {
  struct Case {
    const char* label;
    Vector3 face;
    bool outOfView;
  };
  // At 5 units ahead the view spans ±2.89 up and down and ±1.62 sideways.
  const Case cases[] = {
      {"in the middle", {0, 0, 5}, false},  {"inside, off centre", {1, 2, 5}, false},
      {"right of the view", {5, 0, 5}, true}, {"left of it", {-5, 0, 5}, true},
      {"above", {0, 5, 5}, true},           {"below", {0, -5, 5}, true},
      {"behind the camera", {0, 0, -5}, true},  // would project into the middle
      {"behind, off centre", {0.5f, 0.5f, -5}, true},
  };
  for (const Case& c : cases) {
    BubbleStage s;
    s.bubble->_referencePoint = c.face;
    CustomGameManager::isGameOn = true;
    s.world.Frames(2);
    EXPECT_EQ(s.bubble->shown(), c.outOfView) << c.label;
    EXPECT_EQ(s.group->alpha(), c.outOfView ? 1.0f : 0.0f) << c.label;
    EXPECT_EQ(s.closeUp->enabled(), c.outOfView) << c.label;
    CustomGameManager::isGameOn = false;
    s.world.Frame();
    EXPECT_FALSE(s.bubble->shown()) << c.label << ": the game is not on";
    EXPECT_EQ(s.group->alpha(), 0.0f) << c.label;
    EXPECT_FALSE(s.closeUp->enabled()) << c.label;
  }
}

TEST(FaceBubbleVisibility, OutOfViewOutsideTheViewportOrNotInFront) {
  struct Case {
    Vector3 viewport;
    bool out;
  };
  const Case cases[] = {{{0.5f, 0.5f, 1}, false}, {{0, 0, 1}, false},      {{1, 1, 3}, false},
                        {{1.001f, 0.5f, 1}, true}, {{0.5f, -0.001f, 1}, true}, {{-2, 3, 1}, true},
                        {{0.5f, 0.5f, 0}, true},   {{0.5f, 0.5f, -2}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(FaceBubble::IsOutOfView(c.viewport), c.out) << c.viewport.x << ", " << c.viewport.y << ", " << c.viewport.z;
}

TEST(FaceBubbleCamera, DrawsIntoTheWindowWhileShown) {
  BubbleStage s;
  s.bubble->_referencePoint = Vector3(0, 0, -5);
  CustomGameManager::isGameOn = true;
  s.world.Frames(2);
  ASSERT_TRUE(s.closeUp->enabled());
  const engine::Rect pixels = s.window->screenRect();
  const engine::Rect rect = s.closeUp->rect();
  EXPECT_NEAR(rect.x, pixels.x / 540, 1e-4f);
  EXPECT_NEAR(rect.y, pixels.y / 960, 1e-4f);
  EXPECT_NEAR(rect.width, pixels.width / 540, 1e-4f);
  EXPECT_NEAR(rect.height, pixels.height / 960, 1e-4f);
  // The window: 234 canvas units square, the canvas at half the reference size, near the top left.
  EXPECT_NEAR(pixels.width, 117, 0.5f);
  EXPECT_NEAR(pixels.height, 117, 0.5f);
  EXPECT_GT(pixels.y, 480);
  EXPECT_LT(pixels.x, 270);
}

}  // namespace face_bubble
}  // namespace atelier::test
