// SetLayoutActive: a UI group shown or hidden takes touches exactly while shown, and a group
// already at the asked alpha is left alone (the screens rely on both).
#include "game/framework/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;

TEST(SetLayoutActive, ShowsAndHidesWithTouchesFollowingAndLeavesAGroupAtTheAlphaAlone) {
  struct Case {
    float alpha;
    bool interactable;  // the group's flags before the call (blocksRaycasts the same)
    bool active;
    float alphaAfter;
    bool touchesAfter;
  };
  const Case cases[] = {
      {0.0f, false, true, 1.0f, true},     // shown
      {1.0f, true, false, 0.0f, false},    // hidden
      {0.5f, false, true, 1.0f, true},     // half faded, shown
      {0.5f, true, false, 0.0f, false},    // half faded, hidden
      {1.0f, false, true, 1.0f, false},    // already shown: the flags stay as the designer left them
      {0.0f, true, false, 0.0f, true},     // already hidden: the same
  };
  TestWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha << " active " << c.active);
    auto* group = w.Object("Group")->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(c.alpha);
    group->SetInteractable(c.interactable);
    group->SetBlocksRaycasts(c.interactable);
    ExtensionMethods::SetLayoutActive(group, c.active);
    EXPECT_EQ(group->alpha(), c.alphaAfter);
    EXPECT_EQ(group->interactable(), c.touchesAfter);
    EXPECT_EQ(group->blocksRaycasts(), c.touchesAfter);
  }
  ExtensionMethods::SetLayoutActive(nullptr, true);  // an unset group is skipped
}
