/*
 * Runs the tweens of UI properties in a UI test scene and checks the fields they write: group
 * alpha, fill amount, anchored position, size and colour. It also covers limits on the written
 * value, unscaled time during a pause, and which tweens count as belonging to an object.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

TEST(UITween, GroupAlphaFillAndRect) {
  UITestScene w;
  Image* image = w.Panel("Gauge", nullptr, {0, 0}, {200, 50});
  image->SetType(ImageType::Filled);
  image->SetFillAmount(0.2f);
  RectTransform* rect = image->rectTransform();
  auto* group = image->gameObject()->AddComponent<CanvasGroup>();

  Tween::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tween::Fill(image, 1.0f, 0.5f).SetEase(Ease::Linear);
  Tween::AnchorPos(rect, {100, -40}, 0.5f).SetEase(Ease::Linear);
  Tween::SizeDelta(rect, {400, 150}, 0.5f).SetEase(Ease::Linear);
  Tween::ColorTo(image, Color(1, 0, 0, 0.5f), 0.5f).SetEase(Ease::Linear);
  // Halfway, each field is the mean of its ends: the fill is 0.2 + 0.8 / 2 = 0.6, the width (200 +
  // 400) / 2 = 300, and the colour has come half the way from white.
  w.Frames(15);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  EXPECT_NEAR(image->fillAmount(), 0.6f, 1e-5f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(50, -20));
  EXPECT_EQ(rect->sizeDelta(), Vector2(300, 100));
  EXPECT_EQ(image->color(), Color(1, 0.5f, 0.5f, 0.75f));
  w.Frames(15);
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(image->fillAmount(), 1.0f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(100, -40));
  EXPECT_EQ(rect->sizeDelta(), Vector2(400, 150));
  EXPECT_EQ(image->color(), Color(1, 0, 0, 0.5f));
  // The layout follows the tweened fields.
  EXPECT_NEAR(rect->rect().width, 400.0f, 1e-3f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(UITween, OvershootingFillStaysInRange) {
  UITestScene w;
  Image* image = w.Panel("Fill", nullptr, {0, 0}, {100, 100});
  image->SetFillAmount(0);
  // OutBack runs past its end before settling, so a highest value of exactly 1 shows that the fill
  // amount is held to its range.
  Tween::Fill(image, 1.0f, 0.5f).SetEase(Ease::OutBack);
  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    w.Frame();
    highest = std::max(highest, image->fillAmount());
  }
  EXPECT_EQ(highest, 1.0f);
  EXPECT_EQ(image->fillAmount(), 1.0f);
}

// A label that fades in on unscaled time while the game is paused, after a delay.
TEST(UITween, UnscaledFadeInWhilePaused) {
  UITestScene w;
  Image* label = w.Panel("TapToPlay", nullptr, {0, 300}, {300, 80});
  Time::SetTimeScale(0);
  // The cast selects the fade of a graphic's colour, as opposed to that of a canvas group.
  Tween shown = Tween::Fade(static_cast<Graphic*>(label), 1.0f, 0.2f).From(0.0f).SetDelay(0.5f).SetUpdate(true);
  EXPECT_EQ(label->color().a, 0.0f);
  Tween frozen = Tween::Fade(static_cast<Graphic*>(w.Panel("Other", nullptr, {}, {10, 10})), 0.0f, 0.2f);
  // One frame short of the 0.5 s delay.
  w.Frames(29);
  EXPECT_EQ(label->color().a, 0.0f);
  w.Frame();
  w.Frames(6);
  // 6 frames are half of the 0.2 s. No ease was set, so this also pins the default, OutQuad, which
  // gives 0.75 here.
  EXPECT_NEAR(label->color().a, EvaluateEase(Ease::OutQuad, 0.5f), 1e-4f);
  w.Frames(6);
  EXPECT_EQ(label->color().a, 1.0f);
  EXPECT_FALSE(shown.IsActive());
  EXPECT_TRUE(frozen.IsActive());
  // On scaled time nothing has passed, though the tween is alive.
  EXPECT_EQ(frozen.Elapsed(), 0.0f);
}

TEST(UITween, KillingAViewsObjectStopsItsUITweens) {
  UITestScene w;
  RectTransform* panel = w.Rect("Panel", nullptr, {0, 0}, {500, 500});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Image* icon = w.Panel("Icon", panel, {0, 0}, {50, 50});
  Tween::Fade(group, 0, 1);
  Tween::AnchorPos(panel, {0, 100}, 1);
  Tween::Fill(icon, 0, 1);  // on a child object: not the panel's
  // The fade belongs to a component of the panel and the move to its rect; children are not
  // searched, so the fill stays active.
  EXPECT_EQ(Tween::Kill(panel->gameObject()), 2);
  EXPECT_EQ(Tween::ActiveCount(), 1);
}
