// The bot's finger paths: a drag is a realistic number of eased moves ending exactly on the target;
// a zigzag sweeps its rectangle edge to edge, row by row.
#include <gtest/gtest.h>

#include "game/bot/FingerPath.h"

using engine::Vector2;

// Calls FingerPath's static functions with plain values, so no world or scene is set up and the
// tests share no state. DragMoves turns a duration and a frame time into a count of moves, and
// Drag gives one point for each move of such a count. Zigzag lays rows over a rectangle; Length
// and PointAt measure and walk polylines like the one it returns.
TEST(FingerPath, DragLastsHalfASecondOfFramesWithinTheRealisticRange) {
  struct Case {
    float seconds, frameTime;
    int moves;
  };
  // 0.5 s at 60 frames a second is 30 moves. 0.1 s would be 6 and 2 s would be 120, so the limits
  // apply; a zero frame time also gives the lower limit.
  for (const Case& c : {Case{0.5f, 1.0f / 60.0f, 30}, Case{0.1f, 1.0f / 60.0f, FingerPath::kMinDragMoves},
                        Case{2.0f, 1.0f / 60.0f, FingerPath::kMaxDragMoves}, Case{0.5f, 0.0f, FingerPath::kMinDragMoves},
                        Case{0.5f, 1.0f / 30.0f, FingerPath::kMinDragMoves}})
    EXPECT_EQ(FingerPath::DragMoves(c.seconds, c.frameTime), c.moves) << c.seconds << " s at " << c.frameTime;
}

TEST(FingerPath, DragEasesAlongTheLineAndEndsOnTheTarget) {
  const Vector2 from(100, 200), to(400, 600);
  const std::vector<Vector2> path = FingerPath::Drag(from, to, 30);
  ASSERT_EQ(path.size(), 30u);
  EXPECT_EQ(path.back(), to);
  const Vector2 dir = (to - from).normalized();
  float previous = 0.0f;
  std::vector<float> steps;
  for (Vector2 p : path) {
    // On the segment: no sideways drift, never past either end.
    const Vector2 rel = p - from;
    EXPECT_NEAR(rel.x * dir.y - rel.y * dir.x, 0.0f, 1e-3f);
    const float along = Vector2::Dot(rel, dir);
    // `previous` starts at 0, so even the first point must lie past `from`: the path leaves the
    // start out.
    EXPECT_GT(along, previous);
    EXPECT_LE(along, (to - from).magnitude() + 1e-3f);
    steps.push_back(along - previous);
    previous = along;
  }
  // Slow start and slow arrival, fastest in the middle.
  EXPECT_LT(steps.front(), steps[15]);
  EXPECT_LT(steps.back(), steps[15]);
  EXPECT_EQ(FingerPath::Drag(from, to, 0), std::vector<Vector2>{to});
}

TEST(FingerPath, ZigzagSweepsEveryRowEdgeToEdgeAndAShiftedPassFillsTheGaps) {
  const engine::Rect area(-1, 0, 2, 3);  // x -1..1, y 0..3
  const std::vector<Vector2> first = FingerPath::Zigzag(area, 4);
  ASSERT_EQ(first.size(), 8u);
  const std::vector<Vector2> expected = {{-1, 3}, {1, 3}, {1, 2}, {-1, 2}, {-1, 1}, {1, 1}, {1, 0}, {-1, 0}};
  EXPECT_EQ(first, expected);
  EXPECT_FLOAT_EQ(FingerPath::Length(first), 4 * 2.0f + 3 * 1.0f);

  // Rows are 3 / (4 - 1) = 1 apart, so the shift puts them at 2.5, 1.5, 0.5 and -0.5, and the last
  // is held at 0.
  const std::vector<Vector2> second = FingerPath::Zigzag(area, 4, 0.5f);
  ASSERT_EQ(second.size(), 8u);
  EXPECT_FLOAT_EQ(second[0].y, 2.5f);
  EXPECT_FLOAT_EQ(second[2].y, 1.5f);
  EXPECT_FLOAT_EQ(second[6].y, 0.0f) << "the last row stays on the bottom edge";
  EXPECT_EQ(FingerPath::Zigzag(area, 1).size(), 4u) << "at least two rows";
}

TEST(FingerPath, PointAtWalksThePolylineByDistance) {
  const std::vector<Vector2> line = {{0, 0}, {2, 0}, {2, 1}};
  struct Case {
    float distance;
    Vector2 point;
  };
  // The line is 3 long: 2.5 uses up the first segment's 2 and goes 0.5 up the second, while -1 and
  // 9 stop at the ends.
  for (const Case& c : {Case{-1, {0, 0}}, Case{0, {0, 0}}, Case{1, {1, 0}}, Case{2.5f, {2, 0.5f}}, Case{9, {2, 1}}})
    EXPECT_EQ(FingerPath::PointAt(line, c.distance), c.point) << c.distance;
  EXPECT_EQ(FingerPath::PointAt({}, 1), Vector2());
}
