/*
 * Exercises scrolling from the bar, from the pointer and from the scroll rect's own setters.
 * ScrollView builds the vertical scene that four of the tests share, and the horizontal test
 * builds its own row. A value set on the bar moves the content at once, so those checks need no
 * frame between, while changes that start at the content are read from the bar after a frame.
 * Pointer events are followed by frames so that the UI can act on them. Content positions are in
 * canvas units and pointer positions in pixels, two units to a pixel.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

namespace {

// A vertical scroll view 400 × 400 (canvas units) at the centre with 1200 units of content, a
// vertical bar beside it, and a button near the top of the content.
struct ScrollView {
  ScrollRect* scroll;
  RectTransform* content;
  Scrollbar* bar;
  Button* button;
  int clicks = 0;

  // The scene must outlive this struct, which keeps plain pointers into it. The tests declare the
  // scene first for that reason.
  explicit ScrollView(UITestScene& w) {
    Image* view = w.Panel("View", nullptr, {}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = w.Rect("Content", view->transform(), {}, {0, 1200});
    // Stretched along the view's top edge, so the zero width in the size means as wide as the
    // view, and only the height of 1200 is absolute.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // With anchor and pivot both at the top, y = 0 shows the start and y grows as the content
    // moves up. The end is at 1200 - 400 = 800.
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    // Clamping without inertia makes positions exact functions of the input. Tests of elastic
    // movement or gliding switch these back on themselves.
    scroll->SetMovementType(MovementType::Clamped);
    scroll->SetInertia(false);

    RectTransform* track = w.Rect("Bar", nullptr, {250, 0}, {20, 400});
    bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->SetDirection(ScrollbarDirection::BottomToTop);
    // No size of its own: the bar spreads the handle over the track through its anchors.
    RectTransform* handle = w.Rect("Handle", track, {}, {0, 0});
    handle->gameObject()->AddComponent<Image>();
    bar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(bar);

    Image* cell = w.Panel("Cell", content, {}, {200, 100});
    // Hung from the top of the content, so the cell scrolls with it. Its centre is 100 units below
    // the top edge, which is 100 above the view's centre while y = 0.
    cell->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    cell->rectTransform()->SetAnchoredPosition({0, -100});
    button = cell->gameObject()->AddComponent<Button>();
    // The listener captures this, so the struct must stay at one address while clicks can arrive.
    button->onClick.Add(this, [this] { ++clicks; });
  }
};

}  // namespace

TEST(Scrollbar, ValueIsClampedAndStepped) {
  UITestScene w;
  auto* bar = w.Rect("Bar", nullptr, {}, {20, 400})->gameObject()->AddComponent<Scrollbar>();
  std::vector<float> seen;
  bar->onValueChanged.Add(&seen, [&](float v) { seen.push_back(v); });
  struct Case {
    float set, expected;
  };
  // The last case sets 0 when the limited -0.2 has already left the value at 0. It is there to
  // show that an unchanged value notifies nobody.
  for (Case c : {Case{0.4f, 0.4f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.0f, 0.0f}}) {
    bar->SetValue(c.set);
    EXPECT_FLOAT_EQ(bar->value(), c.expected) << c.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{0.4f, 1.0f, 0.0f}));  // no notification without a change
  bar->SetNumberOfSteps(5);
  // Five steps allow 0, 0.25, 0.5, 0.75 and 1. 0.3 × 4 = 1.2 rounds to step 1, which is 0.25.
  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  bar->SetValueWithoutNotify(0.9f);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  // The fourth entry is the 0.25 above. Moving to 1 without notifying added none, although the
  // value was still stepped: 0.9 × 4 = 3.6 rounds to step 4.
  EXPECT_EQ(seen.size(), 4u);
}

TEST(ScrollRect, ScrollbarValueMovesTheContent) {
  UITestScene w;
  ScrollView v(w);
  w.Frame();
  EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 1);  // top of the content in view
  EXPECT_NEAR(v.bar->value(), 1, 1e-5f);
  EXPECT_NEAR(v.bar->size(), 400.0f / 1200.0f, 1e-5f);
  // The handle covers its share of the track, at the top.
  EXPECT_NEAR(v.bar->handleRect()->anchorMin().y, 1 - 1.0f / 3, 1e-5f);

  v.bar->SetValue(0);  // bottom
  EXPECT_NEAR(v.content->anchoredPosition().y, 800, 1e-3f);
  EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 0, 1e-5f);
  v.bar->SetValue(-3);  // limited to 0..1
  EXPECT_NEAR(v.content->anchoredPosition().y, 800, 1e-3f);
  // The bar runs bottom to top, so the value counts from the end: (1 - 0.25) × 800 = 600.
  v.bar->SetValue(0.25f);
  EXPECT_NEAR(v.content->anchoredPosition().y, 600, 1e-3f);
  v.scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(v.content->anchoredPosition().y, 0, 1e-3f);
  // The position was set on the scroll rect this time, so the bar follows in the next frame.
  w.Frame();
  EXPECT_NEAR(v.bar->value(), 1, 1e-5f);
}

TEST(ScrollRect, DraggingScrollsWithoutClicking) {
  UITestScene w;
  ScrollView v(w);
  // The cell's centre: the view's top is 200 above the canvas centre, and the cell hangs 100 below
  // that. In pixels this is (270, 530).
  Vector2 onButton = UITestScene::Px({0, 200 - 100});
  ASSERT_EQ(EventSystem::RaycastAll(onButton).front().gameObject->name(), "Cell");
  // Up by 20 px starts the drag there, then 100 px more: 200 canvas units.
  InputEvents::PointerDown(onButton);
  w.Frame();
  // This move only crosses the distance that turns a press into a drag. The content is measured
  // from here, so these 20 px are missing from the 200 units expected below.
  InputEvents::PointerMove(onButton + Vector2{0, 20});
  w.Frame();
  InputEvents::PointerMove(onButton + Vector2{0, 70});
  w.Frame();
  InputEvents::PointerMove(onButton + Vector2{0, 120});
  w.Frame();
  EXPECT_TRUE(v.scroll->dragging());
  InputEvents::PointerUp();
  w.Frame();
  EXPECT_FALSE(v.scroll->dragging());
  EXPECT_NEAR(v.content->anchoredPosition().y, 200, 1e-3f);
  // The press began on the button, but becoming a drag took the click away from it.
  EXPECT_EQ(v.clicks, 0);
  EXPECT_NEAR(v.bar->value(), 1 - 200.0f / 800, 1e-4f);

  // Clamped: not past the end.
  w.Drag(UITestScene::Px({0, 0}), UITestScene::Px({0, 0}) + Vector2{0, 900}, 6);
  // 900 px would be 1800 units, far more than the 800 there are.
  EXPECT_NEAR(v.content->anchoredPosition().y, 800, 1e-3f);
  EXPECT_NEAR(v.bar->value(), 0, 1e-5f);

  // A tap on the button still clicks it once scrolled back.
  v.bar->SetValue(1);
  w.Tap(onButton);
  EXPECT_EQ(v.clicks, 1);
}

TEST(ScrollRect, ElasticOvershootSpringsBack) {
  UITestScene w;
  ScrollView v(w);
  v.scroll->SetMovementType(MovementType::Elastic);
  Vector2 c = UITestScene::Px({0, 0});
  InputEvents::PointerDown(c);
  w.Frame();
  InputEvents::PointerMove(c + Vector2{0, -20});
  w.Frame();
  InputEvents::PointerMove(c + Vector2{0, -120});  // pulls the top down, past the start
  w.Frame();
  float pulled = v.content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  // After the first 20 px the finger moves 100 px, or 200 units, which is what the content would
  // follow without resistance.
  EXPECT_GT(pulled, -200);  // rubber band: less than the finger moved
  InputEvents::PointerUp();
  w.Seconds(1.0f);
  EXPECT_NEAR(v.content->anchoredPosition().y, 0, 0.5f);
}

TEST(ScrollRect, InertiaKeepsGlidingAfterRelease) {
  UITestScene w;
  ScrollView v(w);
  v.scroll->SetInertia(true);
  Vector2 c = UITestScene::Px({0, -100});
  InputEvents::PointerDown(c);
  w.Frame();
  for (int i = 1; i <= 4; ++i) {
    // An even 20 px a frame gives the content a steady speed to carry on with. The whole drag is
    // at most 160 units, which leaves room to glide before the end at 800.
    InputEvents::PointerMove(c + Vector2{0, 20.0f * static_cast<float>(i)});
    w.Frame();
  }
  InputEvents::PointerUp();
  w.Frame();
  float released = v.content->anchoredPosition().y;
  w.Frames(10);
  EXPECT_GT(v.content->anchoredPosition().y, released);
  w.Seconds(5);
  EXPECT_NEAR(v.scroll->velocity().y, 0, 1e-6f);
}

TEST(ScrollRect, HorizontalRowOfCellsScrolledByItsBar) {
  // An item row: cells in a horizontal layout, the row's width set from the cells, the bar placed.
  UITestScene w;
  Image* view = w.Panel("Row view", nullptr, {}, {600, 200});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->SetVertical(false);
  RectTransform* content = w.Rect("Content", view->transform(), {}, {0, 0});
  // Held at the view's left edge and stretched over its height, so x = 0 shows the first cell and
  // scrolling on makes x negative.
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetAnchoredPosition({});
  auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetPadding({10, 10, 0, 0});
  row->SetSpacing(20);
  scroll->SetContent(content);
  auto* bar = w.Panel("Bar", nullptr, {0, -150}, {600, 20})->gameObject()->AddComponent<Scrollbar>();
  RectTransform* handle = w.Panel("Handle", bar->transform(), {}, {0, 0})->rectTransform();
  bar->SetHandleRect(handle);
  scroll->SetHorizontalScrollbar(bar);
  for (int i = 0; i < 8; ++i) w.Rect("Cell", content, {}, {150, 150});

  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  float width = 150 * 8 + 20 * 7 + 10 + 10;
  // Nothing here fits the content to its cells, so its width is set by hand: 1200 + 140 + 20 =
  // 1360. That leaves 1360 - 600 = 760 units to scroll, and the width must be in place before the
  // bar is moved.
  content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
  bar->SetValue(1);
  EXPECT_NEAR(content->anchoredPosition().x, -(width - 600), 1e-3f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5f);
  bar->SetValue(0.5f);
  EXPECT_NEAR(content->anchoredPosition().x, -(width - 600) * 0.5f, 1e-3f);
  w.Frame();
  EXPECT_NEAR(bar->size(), 600 / width, 1e-5f);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);

  // Dragging the bar's handle to the right scrolls to the end.
  Rect h = handle->screenRect();
  // The handle covers 600 / 1360 of a 300 px track, about 132 px, so from the middle it has some
  // 84 px left to go. 400 px overshoots that, and the value must stop at 1.
  w.Drag(h.center(), h.center() + Vector2{400, 0}, 5);
  EXPECT_NEAR(bar->value(), 1, 1e-5f);
  EXPECT_NEAR(content->anchoredPosition().x, -(width - 600), 1e-3f);
}
