// The loading panel: shown and hidden through its group, its bar filled by hand.
#include "game/boot/CustomLoadingScreen.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;

// The width found at creation is the full bar, and each later width is a share of it.
TEST(CustomLoadingScreen, ShowHideAndTheBar) {
  TestWorld w;
  engine::GameObject* go = w.Object("Loading");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  // Starts hidden, so the alpha of 1 checked below must come from SetActive(true).
  group->SetAlpha(0);
  engine::GameObject* bar = engine::GameObject::Create("Bar", go->transform());
  engine::RectTransform* rect = engine::EnsureRectTransform(bar);
  rect->SetSizeDelta({600, 30});
  // The designer fields are set before creation, as a scene file does.
  w.engine().SuspendAwake();
  engine::GameObject* holder = w.Object("Holder");
  auto* screen = holder->AddComponent<CustomLoadingScreen>();
  screen->_gauge = rect;
  screen->_group = group;
  w.engine().ResumeAwake();
  // Creation runs only now, with _gauge already set; any earlier there would be no bar to take the
  // 600 from.
  w.engine().AwakeTree(holder);
  EXPECT_EQ(CustomLoadingScreen::Instance(), screen);
  EXPECT_EQ(screen->_gaugeSize.x, 600);

  screen->SetActive(true);
  EXPECT_EQ(group->alpha(), 1);
  EXPECT_EQ(rect->sizeDelta().x, 0) << "showing empties the bar";
  struct Case {
    float percent;
    float width;
  };
  // Shares outside 0 to 1 are clamped: 2 gives 600 and -1 gives 0. The case 0.25 comes last on
  // purpose, because the 150 it leaves is checked again after hiding.
  for (const Case& c : {Case{0.5f, 300}, Case{1, 600}, Case{2, 600}, Case{-1, 0}, Case{0.25f, 150}}) {
    screen->UpdateGauge(c.percent);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.width) << c.percent;
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 30) << "the height stays";
  }
  screen->SetActive(false);
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 150) << "hiding keeps the bar";
}
