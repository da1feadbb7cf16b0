// Character's resize and iron operations: the perfect window, the rating and timing of a resize,
// the iron's band, its aim on the garment and its easing, the move from one ironed garment to the
// next, and the outline taken away while a coin popup covers the ironing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/economy/CustomCurrencyPanel.h"
#include "game/screens/CustomGameView.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"
#include "tests/support/Near.h"

namespace atelier::test {
namespace {

using engine::Quaternion;
using engine::Vector3;

Vector3 LabelFor(const ToolsScene& t, Vector3 point) {
  return ModificationStatus::LabelPosition(t.camera->transform()->position(), point);
}

bool Fired(const ToolsScene& t, const char* trigger) {
  return t.s.avatarAnimator->GetBool(trigger) && t.s.rig->GetBool(trigger) && t.s.headAnimator->GetBool(trigger);
}

// ---------------------------------------------------------------- resize

TEST(CharacterResize, PerfectWindowIsInclusive) {
  struct Case {
    float percent, target;
    int direction;
  };
  const Case cases[] = {
      {0.5f, 100, 0},   {0.4f, 100, 0},   {0.6f, 100, 0},  {0.399f, 100, -1}, {0.601f, 100, 1},
      {0.0f, 100, -1},  {1.0f, 100, 1},   {0.3f, 60, 0},   {0.2f, 60, 0},     {0.4f, 60, 0},
      {0.19f, 60, -1},  {0.41f, 60, 1},   {0.75f, 130, 0}, {0.55f, 130, 0},   {0.76f, 130, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Character::ResizeDirection(c.percent, c.target), c.direction) << c.percent << " of " << c.target;
}

TEST(CharacterResize, ResultIsShownHeldAndThenTheLevelMovesOn) {
  ToolsScene t;
  Character* c = t.s.character;
  t.s.world.Frame();
  c->HandleNextGameplay();  // the Resize step: its first garment is set up
  EXPECT_EQ(t.resize[0].cloth->body(), t.s.body);

  c->EndClothSize(0.45f);  // inside the window: perfect
  EXPECT_EQ(t.label.text->text(), "Perfect");
  EXPECT_TRUE(Near(t.label.status->transform()->position(), LabelFor(t, Vector3(0, 1, -5)), 5e-5f));
  EXPECT_TRUE(Fired(t, "happy"));
  EXPECT_FALSE(c->isAvailable());
  t.s.world.Seconds(1.45f);
  EXPECT_TRUE(c->isWaiting());
  EXPECT_EQ(c->actionIndex(), 0);
  t.s.world.Seconds(0.1f);
  EXPECT_FALSE(c->isWaiting());
  EXPECT_EQ(c->actionIndex(), 1);
  EXPECT_EQ(c->gameplayIndex(), 0);
  EXPECT_EQ(t.resize[1].cloth->body(), t.s.body);  // the next garment was set up

  c->EndClothSize(0.75f);  // too big: a miss, not retried
  EXPECT_EQ(t.label.text->text(), "Too Far");
  EXPECT_TRUE(Near(t.label.status->transform()->position(), LabelFor(t, Vector3(0, 1.5f, -5)), 5e-5f));
  EXPECT_TRUE(Fired(t, "angry"));
  t.s.world.Seconds(1.45f);
  EXPECT_EQ(c->gameplayIndex(), 0);
  t.s.world.Seconds(0.1f);
  EXPECT_FALSE(c->isWaiting());
  EXPECT_EQ(c->gameplayIndex(), 1);  // the Smooth step
  EXPECT_EQ(c->actionIndex(), 0);
}

TEST(CharacterResize, ValidateResizeRatesTheCurrentGarmentPerfect) {
  ToolsScene t;
  t.s.world.Frame();
  t.s.character->HandleNextGameplay();
  t.s.character->ValidateResize();
  EXPECT_EQ(t.label.text->text(), "Perfect");
  EXPECT_TRUE(Fired(t, "happy"));
  EXPECT_TRUE(t.s.character->isWaiting());
}

TEST(CharacterResize, SizeFollowsTheGaugeOfTheCurrentGarmentOnly) {
  ToolsScene t;
  t.s.character->UpdateClothSize(0.5f);
  EXPECT_FLOAT_EQ(t.resize[0].renderer->GetBlendShapeWeight(0), 0);
  EXPECT_FLOAT_EQ(t.resize[0].extra->GetBlendShapeWeight(0), 100);
  EXPECT_FLOAT_EQ(t.resize[1].extra->GetBlendShapeWeight(0), 0);
}

TEST(CharacterTools, InputWithoutAGarmentDoesNothing) {
  CharacterScene s;  // no resize or smoothing garment
  s.world.Frame();
  s.character->HandleNextResize();
  s.character->UpdateClothSize(0.2f);
  s.character->EndClothSize(0.5f);
  s.character->ValidateResize();
  s.character->HandleNextSmooth();
  s.world.Seconds(0.6f);
  EXPECT_FALSE(s.character->isWaiting());
  EXPECT_FALSE(s.character->toolActive());
}

// ---------------------------------------------------------------- iron

TEST(CharacterIron, BandFollowsTheMainCamera) {
  struct Case {
    Vector3 camera, in, out;
  };
  // a = |camera z| / 13; x in [-a, a], y in [cy - 1.9a, cy + 2.1a]; z as it is.
  const Case cases[] = {
      {{0, 1, -13}, {0.5f, 1.5f, 3}, {0.5f, 1.5f, 3}},
      {{0, 1, -13}, {5, 0, 3}, {1, 0, 3}},
      {{0, 1, -13}, {-5, 10, -2}, {-1, 3.1f, -2}},
      {{0, 1, -13}, {0, -5, 0}, {0, -0.9f, 0}},
      {{0, 1, -13}, {1, 3.1f, 0}, {1, 3.1f, 0}},
      {{3, 2, 6.5f}, {-9, 9, 1}, {-0.5f, 3.05f, 1}},
  };
  for (const Case& c : cases) {
    TestWorld w;
    MakeMainCamera(c.camera);
    EXPECT_TRUE(Near(Character::HandleToolLimits(c.in), c.out, 5e-5f)) << c.in.x << "," << c.in.y;
  }
  TestWorld none;
  EXPECT_EQ(Character::HandleToolLimits(Vector3(9, 9, 9)), Vector3(9, 9, 9));
}

TEST(CharacterIron, OffsetsAreIgnoredWhileAResultIsShown) {
  ToolsScene t;
  Character* c = t.s.character;
  t.s.world.Frame();
  c->DoSmoothModification(Vector3(5, 0.5f, 0));
  EXPECT_TRUE(Near(c->ironTarget(), Vector3(1, 0.5f, 0), 5e-5f));  // nothing under it: kept in the band
  c->LaunchEnding();  // a result is shown: input is locked
  c->DoSmoothModification(Vector3(-0.5f, 0, 0));
  EXPECT_TRUE(Near(c->ironTarget(), Vector3(1, 0.5f, 0), 5e-5f));
}

TEST(CharacterIron, NextGarmentBringsTheIronAndThenHandsItOver) {
  ToolsScene t;
  Character* c = t.s.character;
  t.s.world.Frame();
  t.EnterSmoothStep();
  EXPECT_TRUE(t.smooth[0].cloth->active());
  EXPECT_FALSE(t.smooth[1].cloth->active());
  EXPECT_FALSE(t.painter->enabled());
  EXPECT_FALSE(c->toolActive());
  t.s.world.Seconds(0.45f);
  EXPECT_FALSE(c->toolActive());
  t.s.world.Seconds(0.1f);
  EXPECT_TRUE(c->toolActive());
  EXPECT_TRUE(t.painter->enabled());
  EXPECT_TRUE(Near(t.iron->transform()->position(), Vector3(0.4f, 1, -0.5f), 5e-5f));
  auto* outline = t.smooth[0].garment->GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->enabled());
  t.s.world.Seconds(0.5f);
  EXPECT_TRUE(Near(t.s.gameCamera->transform()->position(), Vector3(0, 1, -3), 5e-5f));
}

// A popup over the ironing (the coin panel's extra money, or one the HUD announces) takes the
// garment's outline away until it closes.
TEST(CharacterIron, ACoinPopupHidesTheIroningOutlineWhileItIsOpen) {
  for (engine::Event<bool>* popup : {&CustomCurrencyPanel::OnPopupActivity, &CustomGameView::OnPopupActivity}) {
    ToolsScene t;
    t.s.world.Frame();
    t.EnterSmoothStep();
    t.s.world.Seconds(0.6f);
    auto* outline = t.smooth[0].garment->GetComponent<engine::Outline>();
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(outline->enabled());
    popup->Invoke(true);
    EXPECT_FALSE(outline->enabled());
    popup->Invoke(false);
    EXPECT_TRUE(outline->enabled());
  }
}

TEST(CharacterIron, AimsIntoTheGarmentAndLiesFlatOffIt) {
  ToolsScene t;
  Character* c = t.s.character;
  t.s.world.Frame();
  t.EnterSmoothStep();
  t.s.world.Seconds(0.6f);
  EXPECT_FALSE(t.steam->isPlaying());
  c->StartSmoothModification();
  EXPECT_TRUE(t.steam->isPlaying());
  EXPECT_TRUE(Near(c->ironTarget(), Vector3(0.4f, 1, -0.5f), 5e-5f));

  // Over the garment: the target is the hit point on the overlay.
  c->DoSmoothModification(Vector3(-0.4f, 0.2f, 0));
  EXPECT_TRUE(Near(c->ironTarget(), Vector3(0, 1.2f, 0), 5e-5f));
  const Vector3 before = t.iron->transform()->position();
  const Quaternion turnedBefore = t.ironModel->localRotation();
  t.s.world.Frame();
  // One frame of 1/60 s: half the way (30 × dt) and a sixth of the turn (10 × dt).
  EXPECT_TRUE(Near(t.iron->transform()->position(), Vector3::Lerp(before, Vector3(0, 1.2f, 0), 0.5f), 5e-5f));
  const Quaternion aimed = Quaternion::Euler(180, 0, 90);  // facing straight into a garment facing the camera
  EXPECT_LT(Quaternion::Angle(t.ironModel->localRotation(), Quaternion::Slerp(turnedBefore, aimed, 1.0f / 6.0f)), 0.05f);
  t.s.world.Seconds(1.0f);
  EXPECT_TRUE(Near(t.iron->transform()->position(), Vector3(0, 1.2f, 0), 5e-5f));
  EXPECT_LT(Quaternion::Angle(t.ironModel->localRotation(), aimed), 0.1f);

  // Far off the garment: held at the edge of the band, flat.
  c->DoSmoothModification(Vector3(10, 10, 0));
  EXPECT_TRUE(Near(c->ironTarget(), Vector3(1, 3.1f, 0), 5e-5f));
  t.s.world.Seconds(1.0f);
  EXPECT_TRUE(Near(t.iron->transform()->position(), Vector3(1, 3.1f, 0), 5e-5f));
  EXPECT_LT(Quaternion::Angle(t.ironModel->localRotation(), Quaternion::Euler(180, 0, 180)), 0.1f);
  c->EndSmoothModification();
  EXPECT_FALSE(t.steam->isPlaying());
}

TEST(CharacterIron, SmoothDoneRatesRestsTheIronAndMovesOn) {
  ToolsScene t;
  Character* c = t.s.character;
  t.s.world.Frame();
  t.EnterSmoothStep();
  t.s.world.Seconds(0.6f);
  c->StartSmoothModification();
  c->DoSmoothModification(Vector3(-0.4f, 0.2f, 0));

  c->HandleSmoothDone(Vector3(0, 1, -3));
  EXPECT_EQ(t.label.text->text(), "Perfect");
  EXPECT_TRUE(Near(t.label.status->transform()->position(), LabelFor(t, Vector3(0, 1.1f, -3)), 5e-5f));
  EXPECT_TRUE(Fired(t, "happy"));
  EXPECT_TRUE(c->isWaiting());
  EXPECT_EQ(c->ironTarget(), Vector3::zero());
  EXPECT_FALSE(t.steam->isPlaying());
  t.s.world.Seconds(0.55f);
  EXPECT_TRUE(Near(t.iron->transform()->position(), Vector3(2, 0, 0), 5e-5f));  // resting, nothing to follow
  t.s.world.Seconds(1.4f);
  EXPECT_TRUE(c->isWaiting());
  EXPECT_EQ(c->actionIndex(), 0);
  t.s.world.Seconds(0.1f);
  EXPECT_FALSE(c->isWaiting());
  EXPECT_EQ(c->actionIndex(), 1);
  EXPECT_TRUE(t.smooth[1].cloth->active());  // the next garment began

  t.s.world.Seconds(0.6f);
  c->HandleSmoothDone(Vector3(0.5f, 1.2f, -3));
  t.s.world.Seconds(2.05f);
  EXPECT_FALSE(t.iron->activeSelf());
  EXPECT_EQ(c->gameplayIndex(), 2);  // the Accessory step
}

TEST(CharacterIron, AGarmentIronedSmoothEndsThroughTheCharacter) {
  ToolsScene t;
  Character* c = t.s.character;
  t.s.world.Frame();
  t.EnterSmoothStep();
  t.s.world.Seconds(0.6f);
  t.smooth[0].cloth->HandleClearCompletion("4");
  EXPECT_TRUE(c->isWaiting());
  EXPECT_EQ(t.label.text->text(), "Perfect");
  EXPECT_FALSE(t.smooth[0].marker->activeSelf());
}

}  // namespace
}  // namespace atelier::test
