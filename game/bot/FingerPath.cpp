/*
 * Computes the points of a drag and of a sweep, and measures along a polyline. DragMoves turns a
 * duration into the number of points that Drag spreads over a line; Length and PointAt work by
 * distance, so a polyline such as Zigzag's corners can be walked at an even pace.
 */
#include "game/bot/FingerPath.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

int FingerPath::DragMoves(float seconds, float frameTime) {
  // The negated comparisons send NaN to the minimum too.
  if (!(frameTime > 0.0f) || !(seconds > 0.0f)) return kMinDragMoves;
  const int moves = static_cast<int>(std::lround(seconds / frameTime));
  // At 60 frames a second, half a second gives 30 moves; a full second gives 60 and is cut to 40.
  return std::clamp(moves, kMinDragMoves, kMaxDragMoves);
}

std::vector<Vector2> FingerPath::Drag(Vector2 from, Vector2 to, int moves) {
  if (moves < 1) return {to};
  std::vector<Vector2> out;
  out.reserve(static_cast<size_t>(moves));
  for (int i = 1; i <= moves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    const float eased = t * t * (3.0f - 2.0f * t);  // smoothstep: slow start, slow arrival
    out.push_back(i == moves ? to : Vector2::LerpUnclamped(from, to, eased));
  }
  return out;
}

std::vector<Vector2> FingerPath::Zigzag(const engine::Rect& area, int rows, float offset) {
  rows = std::max(rows, 2);
  offset = std::clamp(offset, 0.0f, 1.0f);
  const float top = area.yMax();
  const float bottom = area.yMin();
  const float spacing = (top - bottom) / static_cast<float>(rows - 1);
  std::vector<Vector2> out;
  out.reserve(static_cast<size_t>(rows) * 2);
  for (int r = 0; r < rows; ++r) {
    // Three rows over y 0 to 100 with offset 0.5 lie at 75, 25 and 0; without the max the last
    // would fall to -25.
    const float y = std::max(bottom, top - spacing * (static_cast<float>(r) + offset));
    const bool leftToRight = r % 2 == 0;
    out.emplace_back(leftToRight ? area.xMin() : area.xMax(), y);
    out.emplace_back(leftToRight ? area.xMax() : area.xMin(), y);
  }
  return out;
}

float FingerPath::Length(const std::vector<Vector2>& points) {
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) length += Vector2::Distance(points[i - 1], points[i]);
  return length;
}

Vector2 FingerPath::PointAt(const std::vector<Vector2>& points, float distance) {
  if (points.empty()) return {};
  if (distance <= 0.0f) return points.front();
  for (size_t i = 1; i < points.size(); ++i) {
    const float segment = Vector2::Distance(points[i - 1], points[i]);
    if (distance <= segment && segment > 0.0f)
      return Vector2::LerpUnclamped(points[i - 1], points[i], distance / segment);
    // The rest carries into the next segment: 7 along segments of 5 and 4 leaves 2, halfway along
    // the second.
    distance -= segment;
  }
  return points.back();
}
