#pragma once
// GridLayoutGroup: children in cells of one size, filled row by row (or column by column) from a
// start corner; the number of columns or rows is fixed or follows the rect's size.
#include "engine/ui/LayoutGroup.h"
#include "engine/math/Vector.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
ATELIER_ENUM(GridCorner)
enum class GridAxis { Horizontal, Vertical };
ATELIER_ENUM(GridAxis)
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ATELIER_ENUM(GridConstraint)

class GridLayoutGroup : public LayoutGroup {
  ATELIER_OBJECT(GridLayoutGroup, LayoutGroup)
 public:
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 v) { cellSize_ = v; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 v) { spacing_ = v; }
  GridCorner startCorner() const { return startCorner_; }
  void SetStartCorner(GridCorner c) { startCorner_ = c; }
  GridAxis startAxis() const { return startAxis_; }
  void SetStartAxis(GridAxis a) { startAxis_ = a; }
  GridConstraint constraint() const { return constraint_; }
  void SetConstraint(GridConstraint c) { constraint_ = c; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

  float minSize(int axis) const override;
  float preferredSize(int axis) const override;
  float flexibleSize(int) const override { return 0; }
  void Arrange() override;
  std::uint64_t Signature() const override;

 private:
  Vector2 cellSize_{100, 100};
  Vector2 spacing_;
  GridCorner startCorner_ = GridCorner::UpperLeft;
  GridAxis startAxis_ = GridAxis::Horizontal;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
