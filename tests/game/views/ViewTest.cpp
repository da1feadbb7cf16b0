// The fading of every view: set-up, timed fades whose length is the remaining share of a full fade,
// instant changes, fades cut short by another Show or Hide, and a paused time scale.
#include "game/views/View.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/views/ViewReflection.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;

namespace {

// A view that records its completed fades.
class FadeProbeView : public BaseTemplate::UI::View<FadeProbeView> {
  ATELIER_OBJECT(FadeProbeView, engine::Component)
 public:
  void OnFadeComplete(bool inOrOut) override { completed.push_back(inOrOut); }
  float duration() const { return m_Duration; }
  std::vector<bool> completed;
};

ATELIER_REFLECT(FadeProbeView) { ReflectViewFields(b); }

class ViewFade : public ::testing::Test {
 protected:
  ViewFade() {
    engine::GameObject* go = world.Object("Panel");
    group = go->AddComponent<engine::CanvasGroup>();
    view = go->AddComponent<FadeProbeView>();
    view->Init();
  }
  void ExpectShown(bool shown) {
    EXPECT_FLOAT_EQ(group->alpha(), shown ? 1.0f : 0.0f);
    EXPECT_EQ(group->interactable(), shown);
    EXPECT_EQ(group->blocksRaycasts(), shown);
    EXPECT_EQ(view->IsDisplayed(), shown);
    EXPECT_FALSE(view->IsFading());
  }
  TestWorld world;
  engine::CanvasGroup* group = nullptr;
  FadeProbeView* view = nullptr;
};

}  // namespace

TEST_F(ViewFade, InitHidesAtOnceThroughTheGroupOnTheSameObject) {
  EXPECT_EQ(view->Group(), group);
  ExpectShown(false);

  // A group set by the designer on another object is the one used.
  engine::GameObject* other = world.Object("Other");
  auto* otherGroup = other->AddComponent<engine::CanvasGroup>();
  auto* second = world.Object("Second")->AddComponent<FadeProbeView>();
  second->m_CanvasGroup = otherGroup;
  second->Init();
  EXPECT_EQ(second->Group(), otherGroup);
  EXPECT_FLOAT_EQ(otherGroup->alpha(), 0.0f);
  EXPECT_FALSE(otherGroup->blocksRaycasts());
}

TEST_F(ViewFade, AViewWithoutAGroupSaysSoAndStillChangesState) {
  auto* bare = world.Object("Bare")->AddComponent<FadeProbeView>();
  bare->Init();
  EXPECT_TRUE(world.log().Has(engine::LogLevel::Error, "View Bare: no CanvasGroup"));
  bare->Show(true);
  EXPECT_TRUE(bare->IsDisplayed());
}

TEST_F(ViewFade, AFadeInFromHalfLastsATenthOfASecondAndEachFrameUsesThePreviousFramesTime) {
  group->SetAlpha(0.5f);
  view->Show(false);
  EXPECT_TRUE(view->IsFading());
  EXPECT_NEAR(view->duration(), 0.1f, 1e-6);
  EXPECT_FALSE(group->interactable()) << "touches wait for the end of the fade-in";
  // Frame k shows the time spent up to frame k - 1: 0.5, then 1/6 of the way more each 1/60 s.
  for (int k = 1; k <= 6; ++k) {
    world.Frame();
    EXPECT_NEAR(group->alpha(), 0.5f + 0.5f * static_cast<float>(k - 1) / 6.0f, 1e-4) << "frame " << k;
    EXPECT_TRUE(view->IsFading()) << "frame " << k;
  }
  world.Frames(2);  // 0.1 s has been measured by now
  ExpectShown(true);
  EXPECT_EQ(view->completed, (std::vector<bool>{true}));
}

TEST_F(ViewFade, AFadeInFromFullyOpaqueEndsOnTheNextFrame) {
  struct Case {
    const char* name;
    bool restartWhileFading;  // else the designer left the group opaque
  };
  for (const Case& c : {Case{"opaque group", false}, Case{"Show again while fading in", true}}) {
    view->Init();
    view->completed.clear();
    if (c.restartWhileFading) {
      view->Show(false);
      world.Frames(3);
      ASSERT_TRUE(view->IsFading()) << c.name;
      view->Show(false);  // the running fade ends shown, the new one starts at alpha 1
    } else {
      group->SetAlpha(1.0f);
      view->Show(false);
    }
    EXPECT_TRUE(view->IsFading()) << c.name;
    EXPECT_FLOAT_EQ(view->duration(), 0.0f) << c.name;
    world.Frame();
    ExpectShown(true);
    EXPECT_EQ(view->completed, (std::vector<bool>{true})) << c.name;
  }
}

TEST_F(ViewFade, AFadeOutKeepsTouchesUntilItEndsThenReportsFalse) {
  view->Show(true);
  ExpectShown(true);
  EXPECT_TRUE(view->completed.empty()) << "instant changes do not report";
  view->Hide(false);
  EXPECT_NEAR(view->duration(), 0.2f, 1e-6);
  world.Frames(7);
  EXPECT_TRUE(view->IsFading());
  EXPECT_NEAR(group->alpha(), 1.0f - 6.0f / 12.0f, 1e-4);
  EXPECT_TRUE(group->interactable());
  EXPECT_TRUE(group->blocksRaycasts());
  world.Frames(8);
  ExpectShown(false);
  EXPECT_EQ(view->completed, (std::vector<bool>{false}));
}

TEST_F(ViewFade, ShowingAShownViewOrHidingAHiddenOneDoesNothing) {
  view->Hide(false);
  EXPECT_FALSE(view->IsFading());
  view->Show(true);
  view->Show(false);
  EXPECT_FALSE(view->IsFading());
  ExpectShown(true);
  view->Hide(true);
  ExpectShown(false);
  EXPECT_TRUE(view->completed.empty());
}

TEST_F(ViewFade, HidingDuringAFadeInFinishesItShownThenFadesOutInFull) {
  view->Show(false);
  world.Frames(4);
  view->Hide(false);
  EXPECT_TRUE(view->IsDisplayed());
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_NEAR(view->duration(), 0.2f, 1e-6);
  world.Seconds(0.3f);
  ExpectShown(false);
  EXPECT_EQ(view->completed, (std::vector<bool>{false})) << "the cut-short fade-in does not report";
}

TEST_F(ViewFade, InstantChangesEndARunningFade) {
  view->Show(false);
  world.Frames(3);
  view->Hide(true);
  ExpectShown(false);
  world.Seconds(0.3f);
  ExpectShown(false);
  EXPECT_TRUE(view->completed.empty());
}

TEST_F(ViewFade, APausedTimeScaleFreezesTheFade) {
  view->Show(false);
  world.Frames(4);
  engine::Time::SetTimeScale(0);
  world.Frame();  // shows the time measured before the pause
  const float alpha = group->alpha();
  world.Frames(30);
  EXPECT_FLOAT_EQ(group->alpha(), alpha);
  EXPECT_TRUE(view->IsFading());
  engine::Time::SetTimeScale(1);
  world.Seconds(0.3f);
  ExpectShown(true);
}
