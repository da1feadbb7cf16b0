#pragma once
// Small value types shared by the UI components: alignment anchors and padding.
#include "engine/core/TypeMacros.h"

namespace engine {

// Where content sits in a rectangle (text alignment, layout child alignment).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
ATELIER_ENUM(TextAnchor)

// Horizontal position 0 (left), 0.5, 1 (right); vertical 0 (top), 0.5, 1 (bottom), as layouts count.
inline float AnchorAlongX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Padding in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  RectOffset() = default;
  RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  ATELIER_RECORD(RectOffset)
};

}  // namespace engine
