/*
 * Turns an image's fill settings into a polygon on the unit square, and its sprite's pixel size
 * into a preferred layout size. Straight cuts become a quad directly; radial ones go to Radial(),
 * which follows the square's outline from a start angle with the help of Exit(), Direction() and
 * Normalize(). The helpers keep no state, so the shape depends only on the image's fields at the
 * time of the call.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ATELIER_REFLECT_ENUM(ImageType) {
  e.Value("Simple", ImageType::Simple).Value("Sliced", ImageType::Sliced).Value("Tiled", ImageType::Tiled).Value("Filled", ImageType::Filled);
}

ATELIER_REFLECT_ENUM(FillMethod) {
  e.Value("Horizontal", FillMethod::Horizontal)
      .Value("Vertical", FillMethod::Vertical)
      .Value("Radial90", FillMethod::Radial90)
      .Value("Radial180", FillMethod::Radial180)
      .Value("Radial360", FillMethod::Radial360);
}

ATELIER_REFLECT(Image) {
  b.Field("sprite", &Image::sprite_)
      .Field("imageType", &Image::type_)  // "type" is the scene files' component type
      .Field("preserveAspect", &Image::preserveAspect_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillClockwise", &Image::fillClockwise_);
}

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

float Image::PreferredSize(int axis) const {
  Sprite* s = sprite_.get();
  if (!s) return 0;
  // A sprite 64 pixels wide at 50 pixels per unit gives 64 * 2 = 128. A zero or negative density
  // falls back to scale 1 instead of dividing by it.
  float scale = s->pixelsPerUnit() > 0 ? 100.0f / s->pixelsPerUnit() : 1.0f;
  return (axis == 0 ? s->rect().width : s->rect().height) * scale;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // The anchors meet in one point so that the size delta is the whole size, not an addition to a
  // stretched span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({PreferredSize(0), PreferredSize(1)});
}

namespace {

// Angles are degrees clockwise from "up"; direction (sin a, cos a).
Vector2 Direction(float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  float x = std::sin(r), y = std::cos(r);
  // In float, cos(90°) is a tiny negative number. Without the snap, a ray along the bottom edge
  // would seem to point down and Exit() would stop it at its start.
  if (std::fabs(x) < 1e-6f) x = 0;
  if (std::fabs(y) < 1e-6f) y = 0;
  return {x, y};
}

// Where a ray from c (inside or on the unit square) leaves the square.
Vector2 Exit(Vector2 c, Vector2 d) {
  // Takes the nearest side in the direction of travel: from (0.5, 0.5) along (1, 0) only the right
  // side counts, so t = 0.5 and the exit is (1, 0.5).
  float t = 1e30f;
  if (d.x > 0) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < 0) t = std::min(t, -c.x / d.x);
  if (d.y > 0) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < 0) t = std::min(t, -c.y / d.y);
  if (t > 1e29f) t = 0;
  Vector2 p = c + d * t;
  return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

float Normalize(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// Builds the fan: centre, outline point at the start angle, the corners swept past in order,
// outline point at the end angle. `sign` is 1 for clockwise and -1 for counterclockwise. From (0,
// 0) with start 0 and sweep 90 this gives (0,0), (0,1), (1,1), (1,0).
std::vector<Vector2> Radial(Vector2 c, float start, float sweep, float sign) {
  std::vector<Vector2> pts{c, Exit(c, Direction(start))};
  struct Corner {
    float along;
    Vector2 p;
  };
  std::vector<Corner> corners;
  for (Vector2 k : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
    Vector2 d = k - c;
    // A centre lying on a corner is already the first point and has no angle to itself.
    if (d.sqrMagnitude() < 1e-12f) continue;
    float a = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
    float along = Normalize((a - start) * sign);
    // Corners on the start or end ray are left out, as Exit() already supplies those points.
    if (along > 1e-4f && along < sweep - 1e-4f) corners.push_back({along, k});
  }
  std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });
  for (const Corner& k : corners) pts.push_back(k.p);
  pts.push_back(Exit(c, Direction(start + sign * sweep)));
  return pts;
}

}  // namespace

std::vector<Vector2> Image::fillShape() const {
  auto quad = [](float x0, float y0, float x1, float y1) {
    return std::vector<Vector2>{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  };
  if (type_ != ImageType::Filled) return quad(0, 0, 1, 1);
  float f = Mathf::Clamp01(fillAmount_);  // scene files may hold any number
  if (f <= 0) return {};
  int o = fillOrigin_;
  switch (fillMethod_) {
    case FillMethod::Horizontal: return o == Right ? quad(1 - f, 0, 1, 1) : quad(0, 0, f, 1);
    case FillMethod::Vertical: return o == Top ? quad(0, 1 - f, 1, 1) : quad(0, 0, 1, f);
    case FillMethod::Radial90: {
      static const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float starts[4] = {0, 90, 180, 270};
      // fillOrigin is a plain int that nothing else limits, so it is clamped before it indexes the
      // tables.
      int i = std::clamp(o, 0, 3);
      // Counterclockwise starts at the other end of the same quarter: bottom-left sweeps 0 to 90
      // clockwise, or 90 back to 0.
      float start = fillClockwise_ ? starts[i] : starts[i] + 90;
      return Radial(centers[i], start, 90 * f, fillClockwise_ ? 1.0f : -1.0f);
    }
    case FillMethod::Radial180: {
      static const Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float starts[4] = {270, 0, 90, 180};
      int i = std::clamp(o, 0, 3);
      float start = fillClockwise_ ? starts[i] : starts[i] + 180;
      return Radial(centers[i], start, 180 * f, fillClockwise_ ? 1.0f : -1.0f);
    }
    case FillMethod::Radial360: {
      static const float starts[4] = {180, 90, 0, 270};
      int i = std::clamp(o, 0, 3);
      // At a full turn the start and end rays coincide, so the plain rect is returned.
      if (f >= 1) return quad(0, 0, 1, 1);
      return Radial({0.5f, 0.5f}, starts[i], 360 * f, fillClockwise_ ? 1.0f : -1.0f);
    }
  }
  return {};
}

}  // namespace engine
