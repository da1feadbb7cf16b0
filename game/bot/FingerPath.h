#pragma once
// FingerPath: the finger positions the autoplay bot moves through, one per frame. A drag eases in
// and out along a straight line, the way a thumb starts slowly, travels and settles; a zigzag
// sweeps a rectangle row by row. Pure geometry, so the bot's motion can be checked without a game.
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

struct FingerPath {
  static constexpr int kMinDragMoves = 20;
  static constexpr int kMaxDragMoves = 40;

  // Moves for a drag lasting `seconds` at one move per frame, kept within [20, 40].
  static int DragMoves(float seconds, float frameTime);
  // `moves` points from just after `from` to exactly `to` (eased: small steps at both ends).
  // Fewer than one move gives the end point alone.
  static std::vector<engine::Vector2> Drag(engine::Vector2 from, engine::Vector2 to, int moves);
  // The corners of a zigzag over `area`: `rows` rows (at least 2) from the top edge to the bottom
  // edge, alternating left-to-right and right-to-left. `offset` (0..1) shifts the rows down by that
  // fraction of a row's spacing, so a second pass covers the gaps of the first; the last row stays on
  // the bottom edge.
  static std::vector<engine::Vector2> Zigzag(const engine::Rect& area, int rows, float offset = 0.0f);
  // Total length of a polyline.
  static float Length(const std::vector<engine::Vector2>& points);
  // The point `distance` along a polyline (clamped to its ends).
  static engine::Vector2 PointAt(const std::vector<engine::Vector2>& points, float distance);
};
