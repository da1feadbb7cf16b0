/*
 * Checks where layout groups put their children and how size fitters follow the content. A test
 * builds a parent with a group, adds children, runs a frame so the layout is applied, then
 * compares positions counted from the parent's top-left corner. FromTopLeft does that conversion
 * and ExpectAt compares the four numbers, naming the child on failure. Later steps change settings
 * on the same objects, so their order matters. A forced rebuild replaces the frame where the
 * result is needed at once.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

namespace {

// A child's rect in its parent's space measured from the parent's top-left corner (y down), as
// layouts count.
Rect FromTopLeft(RectTransform* child) {
  auto* parent = dynamic_cast<RectTransform*>(child->parent());
  Rect pr = parent->rect();
  Rect r = child->rect();
  Vector3 p = child->localPosition();
  float left = p.x + r.x - pr.x;
  float top = (pr.y + pr.height) - (p.y + r.y + r.height);
  return {left, top, r.width, r.height};
}

// The small tolerance absorbs rounding in the chain of pivots and anchors.
void ExpectAt(RectTransform* child, float left, float top, float w, float h) {
  Rect r = FromTopLeft(child);
  EXPECT_NEAR(r.x, left, 1e-3f) << child->gameObject()->name();
  EXPECT_NEAR(r.y, top, 1e-3f) << child->gameObject()->name();
  EXPECT_NEAR(r.width, w, 1e-3f) << child->gameObject()->name();
  EXPECT_NEAR(r.height, h, 1e-3f) << child->gameObject()->name();
}

}  // namespace

TEST(Layout, HorizontalGroupPlacesChildrenWithPaddingAndSpacing) {
  UITestScene w;
  RectTransform* row = w.Rect("Row", nullptr, {}, {500, 100});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->SetPadding({10, 10, 5, 5});
  group->SetSpacing(20);
  RectTransform* cells[3];
  for (int i = 0; i < 3; ++i) cells[i] = w.Rect("Cell" + std::to_string(i), row, {}, {100, 50});
  w.Frame();
  // Each cell starts its width plus the spacing after the one before: 10, 130, 250.
  ExpectAt(cells[0], 10, 5, 100, 50);
  ExpectAt(cells[1], 130, 5, 100, 50);
  ExpectAt(cells[2], 250, 5, 100, 50);
  // Axis 0 is the width and 1 the height. Padding counts, and three cells have two gaps: 10 + 300
  // + 40 + 10 = 360.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(row, 0), 10 + 300 + 40 + 10);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(row, 1), 5 + 50 + 5);

  group->SetChildAlignment(TextAnchor::MiddleCenter);
  w.Frame();
  // The spare room is split in half: 140 across gives x = 80 and 40 down gives y = 25.
  ExpectAt(cells[0], 10 + (500 - 360) * 0.5f, 5 + (100 - 60) * 0.5f, 100, 50);

  // Controlling and expanding the children's widths shares the inner width among them.
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(true);
  w.Frame();
  // Inner width is 500 less 20 of padding and 40 of spacing; 440 over three cells is about 146.67
  // each.
  float each = (500 - 20 - 40) / 3.0f;
  ExpectAt(cells[1], 10 + each + 20, 5 + 20, each, 50);

  // A layout element asks for its own width; inactive children and ignored ones take no place.
  group->SetChildForceExpandWidth(false);
  // Back to the top-left, so the numbers below carry no centring offset.
  group->SetChildAlignment(TextAnchor::UpperLeft);
  cells[0]->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(70);
  cells[1]->gameObject()->SetActive(false);
  cells[2]->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(30);
  w.Frame();
  ExpectAt(cells[0], 10, 5, 70, 50);
  // The inactive middle cell drops out together with its spacing: 10 + 70 + 20 = 100.
  ExpectAt(cells[2], 100, 5, 30, 50);
}

TEST(Layout, VerticalGroupStacksFromTheTop) {
  UITestScene w;
  RectTransform* column = w.Rect("Column", nullptr, {}, {300, 600});
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->SetPadding({0, 0, 12, 0});
  group->SetSpacing(8);
  // Just the width is controlled: both children stretch from 50 to 300 but keep their own heights.
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(true);
  RectTransform* a = w.Rect("A", column, {}, {50, 40});
  RectTransform* b = w.Rect("B", column, {}, {50, 60});
  w.Frame();
  ExpectAt(a, 0, 12, 300, 40);
  // Starts below the top padding, A and one gap: 12 + 40 + 8 = 60.
  ExpectAt(b, 0, 60, 300, 60);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(column, 1), 12 + 40 + 8 + 60);
}

TEST(Layout, GridPlacesCellsByColumnsOrRows) {
  UITestScene w;
  RectTransform* grid = w.Rect("Grid", nullptr, {}, {600, 600});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->SetPadding({5, 5, 5, 5});
  g->SetCellSize({100, 80});
  g->SetSpacing({10, 20});
  g->SetConstraint(GridConstraint::FixedColumnCount);
  g->SetConstraintCount(3);
  std::vector<RectTransform*> cells;
  // The children's own 10 x 10 size is replaced by the cell size.
  for (int i = 0; i < 7; ++i) cells.push_back(w.Rect("Cell" + std::to_string(i), grid, {}, {10, 10}));
  w.Frame();
  ExpectAt(cells[0], 5, 5, 100, 80);
  // Cells repeat every 110 across and 100 down. With three columns, index 4 is column 1, row 1,
  // and index 6 is column 0, row 2.
  ExpectAt(cells[4], 5 + 110, 5 + 100, 100, 80);
  ExpectAt(cells[6], 5, 5 + 200, 100, 80);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(grid, 0), 10 + 300 + 20);
  // Seven cells in three columns need three rows: 3 x 80 high with two gaps of 20.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(grid, 1), 10 + 240 + 40);

  // Two rows filled column by column (the horizontally scrolled item grids).
  g->SetConstraint(GridConstraint::FixedRowCount);
  g->SetConstraintCount(2);
  g->SetStartAxis(GridAxis::Vertical);
  w.Frame();
  // The index now runs down first, so cell 1 is under cell 0 and cell 3 is the second of column 1.
  ExpectAt(cells[1], 5, 5 + 100, 100, 80);
  ExpectAt(cells[3], 5 + 110, 5 + 100, 100, 80);
  // Seven cells in two rows need four columns, the last one half empty.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(grid, 0), 10 + 4 * 100 + 3 * 10);

  // Flexible: as many columns as fit the width.
  g->SetConstraint(GridConstraint::Flexible);
  g->SetStartAxis(GridAxis::Horizontal);
  // 330 units remain inside the padding. Three columns take 320 and a fourth would need 430, so
  // cell 3 starts the second row.
  grid->SetSizeDelta({340, 600});
  w.Frame();
  ExpectAt(cells[2], 5 + 220, 5, 100, 80);
  ExpectAt(cells[3], 5, 5 + 100, 100, 80);
}

TEST(Layout, ContentSizeFitterFollowsTheContent) {
  UITestScene w;
  RectTransform* content = w.Rect("Content", nullptr, {}, {10, 10});
  auto* group = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->SetPadding({20, 30, 0, 0});
  group->SetSpacing(10);
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  // The fitter reads the preferred width that the group on the same object works out from the
  // cells, padding and gaps.
  fitter->SetHorizontalFit(FitMode::PreferredSize);
  for (int i = 0; i < 4; ++i) w.Rect("Cell", content, {}, {120, 90});
  w.Frame();
  EXPECT_FLOAT_EQ(content->rect().width, 120 * 4 + 10 * 3 + 20 + 30);
  EXPECT_FLOAT_EQ(content->rect().height, 10);  // the vertical axis is left alone

  // A new cell: at once with a forced rebuild, no frame needed.
  w.Rect("Cell", content, {}, {120, 90});
  // The new cell adds its 120 and one more gap of 10, so the width goes from 560 to 690.
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_FLOAT_EQ(content->rect().width, 120 * 5 + 10 * 4 + 20 + 30);

  // Off: the size stays as set.
  fitter->SetEnabled(false);
  content->SetSizeDelta({50, 10});
  w.Frame();
  EXPECT_FLOAT_EQ(content->rect().width, 50);
}

TEST(Layout, TextFitsItsMeasuredSize) {
  UITestScene w;
  RectTransform* rt = w.Rect("Label", nullptr, {}, {10, 10});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetText("Hello\nworld!");
  text->SetFontSize(40);
  auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(FitMode::PreferredSize);
  fitter->SetVerticalFit(FitMode::PreferredSize);
  w.Frame();
  // Computed with the same text and font size as the label, so the test depends on no particular
  // numbers from the estimate.
  Vector2 estimate = UISystem::EstimateText("Hello\nworld!", 40, 1, -1);
  EXPECT_FLOAT_EQ(rt->rect().width, estimate.x);
  EXPECT_FLOAT_EQ(rt->rect().height, estimate.y);

  // The renderer's font measure replaces the estimate.
  UISystem::SetTextMeasurer([](const TextLabel& label, float) { return Vector2{static_cast<float>(label.text().size()) * 10, 33}; });
  // The text has not changed, yet a frame is enough for the new measure to reach the fitter.
  w.Frame();
  // The text is 12 characters with its line break counted, at 10 units each.
  EXPECT_FLOAT_EQ(rt->rect().width, 120);
  EXPECT_FLOAT_EQ(rt->rect().height, 33);
}

TEST(Layout, RearrangesOnlyWhenItsInputsChange) {
  UITestScene w;
  RectTransform* row = w.Rect("Row", nullptr, {}, {500, 100});
  row->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
  RectTransform* a = w.Rect("A", row, {}, {100, 100});
  w.Rect("B", row, {}, {100, 100});
  w.Frame();
  ExpectAt(a, 0, 0, 100, 100);
  // Moved by code (a tween): it stays while nothing the layout reads changes.
  a->SetAnchoredPosition(a->anchoredPosition() + Vector2{0, 40});
  w.Frames(3);
  // Moving up makes the distance from the top negative, because FromTopLeft counts downwards.
  EXPECT_NEAR(FromTopLeft(a).y, -40, 1e-3f);
  // A new sibling re-arranges the row.
  RectTransform* c = w.Rect("C", row, {}, {100, 100});
  w.Frame();
  ExpectAt(a, 0, 0, 100, 100);
  // Two cells and two gaps come before it: 2 x (100 + 10) = 220.
  ExpectAt(c, 220, 0, 100, 100);
  // So does a forced rebuild.
  a->SetAnchoredPosition(a->anchoredPosition() + Vector2{0, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  ExpectAt(a, 0, 0, 100, 100);
}
