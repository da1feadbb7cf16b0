/*
 * Checks what nested canvas groups do to a graphic and in which order the UI is drawn. The first
 * test changes the settings of two groups and compares the evaluated state, the graphic's final
 * colour and its draw list entry, which must agree. The second builds canvases, a mask and a
 * disabled image, and reads order and clipping from the list.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

TEST(CanvasGroup, NestedGroupsCombine) {
  UITestScene w;
  RectTransform* view = w.Rect("View", nullptr, {}, {500, 500});
  RectTransform* panel = w.Rect("Panel", view, {}, {400, 400});
  Image* image = w.Panel("Icon", panel, {}, {100, 100});
  image->SetColor({1, 1, 1, 0.8f});
  auto* outer = view->gameObject()->AddComponent<CanvasGroup>();
  auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);

  // The first four flags are set on the groups; the alpha and the last two are the combined result
  // expected for the icon.
  struct Case {
    const char* name;
    bool outerInteractable, outerBlocks, innerIgnoresParents, innerEnabled;
    float alpha;
    bool interactable, blocks;
  };
  // Alphas multiply, 0.5 * 0.5 = 0.25, while one group that says no is enough to switch a flag
  // off. A group that ignores its parents ends the walk upwards, so only its own values count; a
  // disabled group is skipped and leaves the outer 0.5.
  const Case cases[] = {
      {"both", true, true, false, true, 0.25f, true, true},
      {"outer not interactable", false, true, false, true, 0.25f, false, true},
      {"outer lets hits through", true, false, false, true, 0.25f, true, false},
      {"inner ignores its parents", false, false, true, true, 0.5f, true, true},
      {"inner switched off", false, true, false, false, 0.5f, false, true},
  };
  for (const Case& c : cases) {
    // All four settings are written for every case, so nothing carries over from the one before.
    outer->SetInteractable(c.outerInteractable);
    outer->SetBlocksRaycasts(c.outerBlocks);
    inner->SetIgnoreParentGroups(c.innerIgnoresParents);
    inner->SetEnabled(c.innerEnabled);
    CanvasGroup::State s = CanvasGroup::Evaluate(image->gameObject());
    EXPECT_FLOAT_EQ(s.alpha, c.alpha) << c.name;
    EXPECT_EQ(s.interactable, c.interactable) << c.name;
    EXPECT_EQ(s.blocksRaycasts, c.blocks) << c.name;
    // The image's own alpha comes on top: 0.8 * 0.25 = 0.2 in the first case.
    EXPECT_FLOAT_EQ(image->finalColor().a, 0.8f * c.alpha) << c.name;
    // The draw list agrees.
    bool found = false;
    // The list is built afresh after the changes and searched for the icon; the flag catches the
    // case where it is absent and no check would run.
    for (const UIDrawItem& item : UISystem::BuildDrawList())
      if (item.graphic == image) {
        found = true;
        EXPECT_FLOAT_EQ(item.groupAlpha, c.alpha) << c.name;
        EXPECT_FLOAT_EQ(item.color.a, 0.8f * c.alpha) << c.name;
        EXPECT_EQ(item.blocksRaycasts, c.blocks) << c.name;
      }
    EXPECT_TRUE(found) << c.name;
  }
  // Alpha is held to at most 1.
  outer->SetAlpha(3);
  EXPECT_FLOAT_EQ(outer->alpha(), 1);
}

TEST(UISystem, DrawListFollowsCanvasOrderAndHierarchy) {
  UITestScene w;
  Image* back = w.Panel("Back", nullptr, {}, {500, 500});
  Image* masked = w.Panel("Mask", nullptr, {0, 0}, {200, 200});
  // The hidden mask graphic still gets an entry, marked as mask only, since it is needed to clip
  // its children.
  masked->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  Image* inside = w.Panel("Inside", masked->transform(), {}, {400, 100});
  GameObject* popupRoot = w.Object("Popups");
  popupRoot->AddComponent<Canvas>()->SetSortingOrder(10);
  Image* popup = w.Panel("Popup", popupRoot->transform(), {}, {100, 100});
  GameObject* under = w.Object("Under");
  // Created last but sorted lowest, so its panel must come first in the list: sorting order
  // outranks creation order.
  under->AddComponent<Canvas>()->SetSortingOrder(-1);
  Image* below = w.Panel("Below", under->transform(), {}, {100, 100});
  inside->gameObject()->SetActive(true);
  Image* off = w.Panel("Off", nullptr, {}, {10, 10});
  // A disabled image must not appear in the list at all.
  off->SetEnabled(false);

  std::vector<std::string> order;
  for (const UIDrawItem& item : UISystem::BuildDrawList()) {
    order.push_back(item.graphic->gameObject()->name());
    if (item.graphic == inside) {
      EXPECT_TRUE(item.clipped);
      // The child is 400 wide and the mask 200; the clip rectangle is that of the mask, in screen
      // space.
      Rect clip = masked->rectTransform()->screenRect();
      EXPECT_FLOAT_EQ(item.clipRect.width, clip.width);
      EXPECT_FLOAT_EQ(item.clipRect.x, clip.x);
    }
    if (item.graphic == masked) {
      EXPECT_TRUE(item.maskOnly);
      // A mask clips what is below it, not itself.
      EXPECT_FALSE(item.clipped);
    }
    if (item.graphic == popup) {
      EXPECT_EQ(item.canvas->sortingOrder(), 10);
    }
  }
  // Canvases go by sorting order, -1 before the scene's own and 10 last; inside a canvas a parent
  // comes before its children and siblings keep their order.
  EXPECT_EQ(order, (std::vector<std::string>{"Below", "Back", "Mask", "Inside", "Popup"}));
  (void)back;
  (void)below;
}
