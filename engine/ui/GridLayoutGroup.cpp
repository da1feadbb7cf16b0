/*
 * Places children in equal cells, filling one line after another along the start axis. The size
 * methods report what the grid would need for its child count, and Arrange works out columns and
 * rows from the rect's actual size, then positions and sizes each child. Signature condenses the
 * settings that affect the result into one number.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/Hash.h"

namespace engine {

ATELIER_REFLECT_ENUM(GridCorner) {
  e.Value("UpperLeft", GridCorner::UpperLeft).Value("UpperRight", GridCorner::UpperRight).Value("LowerLeft", GridCorner::LowerLeft).Value("LowerRight", GridCorner::LowerRight);
}
ATELIER_REFLECT_ENUM(GridAxis) { e.Value("Horizontal", GridAxis::Horizontal).Value("Vertical", GridAxis::Vertical); }
ATELIER_REFLECT_ENUM(GridConstraint) {
  e.Value("Flexible", GridConstraint::Flexible).Value("FixedColumnCount", GridConstraint::FixedColumnCount).Value("FixedRowCount", GridConstraint::FixedRowCount);
}

ATELIER_REFLECT(GridLayoutGroup) {
  b.Field("cellSize", &GridLayoutGroup::cellSize_)
      .Field("spacing", &GridLayoutGroup::spacing_)
      .Field("startCorner", &GridLayoutGroup::startCorner_)
      .Field("startAxis", &GridLayoutGroup::startAxis_)
      .Field("constraint", &GridLayoutGroup::constraint_)
      .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

namespace {
// Division rounded up for positive counts: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

float GridLayoutGroup::minSize(int axis) const {
  int n = static_cast<int>(rectChildren().size());
  int count = std::max(1, constraintCount_);
  if (axis == 0) {
    int columns = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) columns = count;
    else if (constraint_ == GridConstraint::FixedRowCount) columns = CeilDiv(n, count);
    // Each column is counted with a gap, then one gap is taken off because the last column has
    // none after it.
    return static_cast<float>(padding_.horizontal()) + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
  }
  int rows;
  if (constraint_ == GridConstraint::FixedColumnCount) rows = CeilDiv(n, count);
  else if (constraint_ == GridConstraint::FixedRowCount) rows = count;
  else {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    // Flexible rows depend on the current width, so the width must be settled before the height is
    // asked for. Width 320 without padding, cells of 100 and gaps of 10 give 330 / 110 = 3 across;
    // the added 0.001 keeps rounding error from turning that into 2.
    int across = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding_.horizontal()) + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
    rows = CeilDiv(n, across);
  }
  return static_cast<float>(padding_.vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
}

float GridLayoutGroup::preferredSize(int axis) const {
  // Only the flexible width has a preference of its own: a roughly square grid, so 5 children ask
  // for 3 columns.
  if (axis == 1 || constraint_ != GridConstraint::Flexible) return minSize(axis);
  int n = static_cast<int>(rectChildren().size());
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  return static_cast<float>(padding_.horizontal()) + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
}

void GridLayoutGroup::Arrange() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  auto children = rectChildren();
  int n = static_cast<int>(children.size());
  // Leaving early also keeps the clamps below valid, as their upper bounds would be 0 and so less
  // than 1.
  if (n == 0) return;
  float width = rt->rect().width, height = rt->rect().height;
  int countX = 1, countY = 1;
  // At least 1, since the count is used as a divisor.
  int count = std::max(1, constraintCount_);
  if (constraint_ == GridConstraint::FixedColumnCount) {
    countX = count;
    if (n > countX) countY = CeilDiv(n, countX);
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    countY = count;
    if (n > countY) countX = CeilDiv(n, countY);
  } else {
    auto fit = [](float space, float pad, float cell, float gap) {
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
    };
    countX = fit(width, static_cast<float>(padding_.horizontal()), cellSize_.x, spacing_.x);
    countY = fit(height, static_cast<float>(padding_.vertical()), cellSize_.y, spacing_.y);
  }
  // Depends on the numeric values of the corners: an odd value mirrors columns, and 2 or 3 mirrors
  // rows.
  int cornerX = static_cast<int>(startCorner_) % 2;
  int cornerY = static_cast<int>(startCorner_) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis_ == GridAxis::Horizontal) {
    perMainAxis = countX;
    // Counts the cells in use, not those that would fit, so alignment works on the occupied block:
    // 2 children with room for 4 columns are aligned as 2 columns wide.
    actualX = std::clamp(countX, 1, n);
    actualY = std::clamp(countY, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = countY;
    actualY = std::clamp(countY, 1, n);
    actualX = std::clamp(countX, 1, CeilDiv(n, perMainAxis));
  }
  Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                   static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
  Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis_ == GridAxis::Horizontal) {
      // With 3 cells to a line, child 5 lands at column 2, row 1; the vertical axis swaps the two.
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the occupied columns: of 4, column 0 becomes 3.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

// Starts from the base class's value and adds the grid's own settings. A new setting that affects
// placement must be added here, or changing it alone would leave the signature the same.
std::uint64_t GridLayoutGroup::Signature() const {
  internal::Hash h(LayoutGroup::Signature());
  h.Add(cellSize_).Add(spacing_).Add(static_cast<int>(startCorner_)).Add(static_cast<int>(startAxis_)).Add(static_cast<int>(constraint_)).Add(constraintCount_);
  return h.value();
}

}  // namespace engine
