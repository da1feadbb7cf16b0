#pragma once
// An axis-aligned 2D rectangle: position (its minimum corner) and size; UI layout, viewports, sprites.
// Reflected as a record {"x", "y", "width", "height"} by engine/core/MathReflection.h.
#include <algorithm>

#include "engine/math/Vector.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

  float xMin() const { return std::min(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float xMax() const { return std::max(x, x + width); }
  float yMax() const { return std::max(y, y + height); }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }

  // Minimum edges inclusive, maximum edges exclusive.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }

};

}  // namespace engine
