/*
 * Checks how anchors, pivot, position and size become rects on the canvas and on the screen. The
 * canvas is 1080 x 1920 units shown at 540 x 960 pixels unless a test resizes the screen.
 * canvasRect is counted from the canvas's lower-left corner, screenRect is in pixels, and rect is
 * relative to the element's own pivot. The tests then cover nested elements, canvas scaling,
 * changing parents, and fields written through reflection.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/Near.h"

using namespace engine;
using atelier::test::Near;
using atelier::test::UITestScene;

namespace {

// The text says which case failed, since several cases share these checks.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 1e-3f) << what;
  EXPECT_NEAR(r.y, y, 1e-3f) << what;
  EXPECT_NEAR(r.width, w, 1e-3f) << what;
  EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

}  // namespace

TEST(RectTransform, RectFromAnchorsPivotAndSize) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // in canvas units, canvas lower-left at 0, 0
  };
  // The size is the span between the anchors plus sizeDelta, and the position offsets the pivot
  // from its anchor point. In the last row the anchors span 270 to 810, so the width is 540 + 10 =
  // 550 and the left edge is 270 + 30 = 300. With equal anchors the span is 0 and sizeDelta is the
  // size itself.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {200, 100}, {875, 1815, 200, 100}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 1830, 1080, 80}},
      {"pivot top-left at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, {540, 860, 100, 100}},
      {"stretched sideways, offset", {0.25f, 0}, {0.75f, 0}, {0, 0}, {30, 40}, {10, 60}, {300, 40, 550, 60}},
  };
  UITestScene w;
  for (const Case& c : cases) {
    RectTransform* rt = w.Rect(c.name, nullptr, {}, {});
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.position);
    rt->SetSizeDelta(c.sizeDelta);
    ExpectRect(rt->canvasRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.name);
    // On screen: half a pixel per canvas unit at 540 × 960.
    ExpectRect(rt->screenRect(), c.expected.x * 0.5f, c.expected.y * 0.5f, c.expected.width * 0.5f, c.expected.height * 0.5f,
               std::string(c.name) + " on screen");
    // The pivot is the origin of the element's own space, so the left edge lies a pivot's share of
    // the width to its left.
    EXPECT_NEAR(rt->rect().x, -c.pivot.x * c.expected.width, 1e-3f) << c.name;
    EXPECT_TRUE(rt->anchoredPosition() == c.position) << c.name;
  }
}

TEST(RectTransform, NestedRectsFollowTheirParentsSize) {
  UITestScene w;
  RectTransform* panel = w.Rect("Panel", nullptr, {100, 0}, {400, 200});
  RectTransform* fill = w.Rect("Fill", panel, {}, {});
  fill->SetAnchors({0, 0}, {1, 1});
  fill->SetSizeDelta({-20, -20});
  // The panel's lower-left corner is at (440, 860). The fill is 20 smaller each way and centred,
  // which leaves a margin of 10 on each side.
  ExpectRect(fill->canvasRect(), 540 + 100 - 200 + 10, 960 - 100 + 10, 380, 180, "inside panel");
  panel->SetSizeDelta({600, 200});
  // The panel grows around its centre, moving its left edge from 440 to 340. No frame is run in
  // between, so the child's rect must follow on reading.
  ExpectRect(fill->canvasRect(), 540 + 100 - 300 + 10, 960 - 100 + 10, 580, 180, "after the panel grew");
  EXPECT_NEAR(fill->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(fill->offsetMax().y, -10, 1e-4f);
  // Moves the left edge from 10 to 50 while the right one stays, so the width drops from 580 to
  // 540. Position and size both change to allow this.
  fill->SetOffsetMin({50, 10});
  ExpectRect(fill->canvasRect(), 540 + 100 - 300 + 50, 960 - 100 + 10, 540, 180, "after moving the left edge");
}

TEST(RectTransform, CanvasScalesTheReferenceCanvasToTheScreen) {
  struct Case {
    int width, height;
    // 0 scales by width against 1080 and 1 by height against 1920.
    float match;
    float scale;
    Vector2 canvasSize;
  };
  // The canvas size is the screen divided by the scale. For 1080 x 2400 matched by height, 2400 /
  // 1920 = 1.25 and the width becomes 1080 / 1.25 = 864. At 720 x 1280 both ratios are 2/3, so the
  // match value makes no difference there.
  const Case cases[] = {
      {540, 960, 0, 0.5f, {1080, 1920}},   {1080, 1920, 0, 1, {1080, 1920}},      {1080, 2400, 0, 1, {1080, 2400}},
      {1080, 2400, 1, 1.25f, {864, 1920}}, {720, 1280, 0.5f, 2.0f / 3.0f, {1080, 1920}}, {1200, 1600, 0, 1200.0f / 1080, {1080, 1440}},
  };
  UITestScene w;
  RectTransform* corner = w.Rect("TopRight", nullptr, {-10, -10}, {100, 100});
  corner->SetAnchors({1, 1}, {1, 1});
  // With anchors and pivot in the same corner, the anchored position is the margin to that corner.
  corner->SetPivot({1, 1});
  for (const Case& c : cases) {
    std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
    Screen::SetSize(c.width, c.height);
    w.canvas->SetMatchWidthOrHeight(c.match);
    // Lets the canvas take up the new screen size and match value before it is read.
    w.Frame();
    EXPECT_NEAR(w.canvas->scaleFactor(), c.scale, 1e-4f) << what;
    Rect canvasRect = w.canvas->rectTransform()->rect();
    EXPECT_NEAR(canvasRect.width, c.canvasSize.x, 0.01f) << what;
    EXPECT_NEAR(canvasRect.height, c.canvasSize.y, 0.01f) << what;
    // The canvas covers the screen; an element anchored top-right stays in that corner.
    ExpectRect(w.canvas->rectTransform()->screenRect(), 0, 0, static_cast<float>(c.width), static_cast<float>(c.height), what);
    Rect r = corner->screenRect();
    // The margin scales with the canvas: 10 units are 12.5 pixels at a scale of 1.25.
    EXPECT_NEAR(r.xMax(), static_cast<float>(c.width) - 10 * c.scale, 0.01f) << what;
    EXPECT_NEAR(r.yMax(), static_cast<float>(c.height) - 10 * c.scale, 0.01f) << what;
    EXPECT_NEAR(r.width, 100 * c.scale, 0.01f) << what;
  }
}

TEST(RectTransform, WorksAsATransform) {
  UITestScene w;
  RectTransform* a = w.Rect("A", nullptr, {-200, 300}, {100, 100});
  RectTransform* b = w.Rect("B", nullptr, {200, -300}, {300, 300});
  RectTransform* item = w.Rect("Item", a, {10, 20}, {50, 50});
  // Anchored to its parent's lower-left corner, so the anchored position depends on the parent's
  // size as well as its place.
  item->SetAnchors({0, 0}, {0, 0});
  Rect before = item->screenRect();

  // Moving under another parent keeping the world pose keeps it on screen.
  item->SetParent(b, true);
  Rect after = item->screenRect();
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  // Measured from the canvas centre, the item's pivot is at (-240, 270) and B's lower-left corner
  // at (50, -450). The difference, (-290, 720), is the anchored position that keeps the item in
  // place.
  Vector2 expectedAnchored = Vector2{-200 - 50 + 10, 300 - 50 + 20} - Vector2{200 - 150, -300 - 150};
  EXPECT_TRUE(Near(item->anchoredPosition(), expectedAnchored, 1e-3f));

  // Without keeping the world pose, the anchored layout is kept under the new parent.
  item->SetParent(a, false);
  EXPECT_NEAR(item->anchoredPosition().x, expectedAnchored.x, 1e-3f);
  // A's lower-left corner plus the kept offset gives the pivot; 25 is half the item's size, as its
  // pivot is centred.
  ExpectRect(item->canvasRect(), 540 - 200 - 50 + expectedAnchored.x - 25, 960 + 300 - 50 + expectedAnchored.y - 25, 50, 50, "kept layout");

  // World positions are screen pixels; setting one moves the anchored position.
  item->SetPosition({100, 200, 0});
  Rect r = item->screenRect();
  EXPECT_TRUE(Near(r.center(), {100, 200}, 1e-3f));
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(item, {100, 200}, &local));
  // The local point is relative to the pivot, which was just placed on this pixel.
  EXPECT_NEAR(local.x, 0, 1e-3f);
  // The item is 50 units, or 25 pixels, wide, so it reaches 12.5 pixels from its centre. 5 pixels
  // off is inside and 20 is outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(item, {105, 205}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(item, {120, 200}));
}

TEST(RectTransform, FieldsWrittenByNameTakeEffect) {
  // Scene loading and cloning write the reflected fields directly.
  UITestScene w;
  RectTransform* rt = w.Rect("Loaded", nullptr, {}, {10, 10});
  const TypeInfo& type = rt->GetType();
  // These checks end the test early, because the writes below go through raw addresses and would
  // fail on a missing field.
  ASSERT_EQ(type.name, "RectTransform");
  ASSERT_NE(type.FindField("anchoredPosition"), nullptr);
  *static_cast<Vector2*>(type.FindField("anchoredPosition")->Address(type.cast(rt))) = {100, 50};
  *static_cast<Vector2*>(type.FindField("sizeDelta")->Address(type.cast(rt))) = {200, 60};
  *static_cast<Vector2*>(type.FindField("pivot")->Address(type.cast(rt))) = {0, 0};
  // The writes bypass the setters, so a frame is run before the results are read.
  w.Frame();
  // The pivot is now the lower-left corner, placed at the canvas centre plus the offset: 540 + 100
  // and 960 + 50.
  ExpectRect(rt->canvasRect(), 640, 1010, 200, 60, "after load");
  // The world position is that of the pivot in pixels, half of 640.
  EXPECT_NEAR(rt->position().x, 320, 1e-3f);

  GameObject* go = w.Object("Made by type");
  // Swaps the object's plain transform for one chosen by type name. Use the returned pointer from
  // here on; the lookup result is dereferenced directly, so the name must be registered.
  Transform* t = go->ReplaceTransform(*Reflection::FindType("RectTransform"));
  ASSERT_NE(dynamic_cast<RectTransform*>(t), nullptr);
}
