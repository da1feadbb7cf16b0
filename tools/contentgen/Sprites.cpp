// The world sprites of a level, drawn procedurally and written as RGBA PNGs (libpng):
//   anchor_ring.png    the ring the player grabs: white with a soft dark rim, a faint fill
//   anchor_hint.png    the pointing hint on the first ring: an arrow above the centre, pointing down at it
//   anchor_target.png  where the spot belongs: a dashed circle around a dot
//   steam.png          a soft puff for the iron's steam
//   sparkle.png        a four-pointed star for the perfect burst
//   size_gauge.png     the resize gauge's icon: a double-headed arrow over a bar
//   crumple.png        the crumpled overlays' texture: white cloth with soft creases (opaque; the
//                      toon material multiplies it by the garment's colour)
// Pixels are premultiplied nowhere: colour is white (tinted by the renderers), alpha carries the
// shape, with one pixel of antialiasing.
#include <png.h>  // libpng: the writer

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/contentgen/Generators.h"

namespace contentgen {

namespace {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 0;
};

// Coverage of a signed distance (pixels, negative inside) with a one-pixel edge.
float Cover(float d) { return Clamp01(0.5f - d); }

// "over" compositing of a colour with coverage onto dst.
void Over(Rgba& dst, Rgba src) {
  float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) {
    dst = {1, 1, 1, 0};
    return;
  }
  dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
  dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
  dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
  dst.a = a;
}

using Shader = std::function<Rgba(float x, float y)>;  // pixel centre, origin at the image centre, y up

bool WritePng(const std::string& path, int size, const Shader& shade, std::string* error) {
  std::vector<png_byte> pixels(static_cast<size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) {
      float x = col + 0.5f - size * 0.5f, y = size * 0.5f - (row + 0.5f);
      Rgba c = shade(x, y);
      png_byte* p = &pixels[(static_cast<size_t>(row) * size + col) * 4];
      p[0] = static_cast<png_byte>(std::lround(Clamp01(c.r) * 255));
      p[1] = static_cast<png_byte>(std::lround(Clamp01(c.g) * 255));
      p[2] = static_cast<png_byte>(std::lround(Clamp01(c.b) * 255));
      p[3] = static_cast<png_byte>(std::lround(Clamp01(c.a) * 255));
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), size * 4, nullptr)) {
    if (error) *error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

const Rgba kRim{0.12f, 0.12f, 0.16f, 1};

Rgba Ring(float x, float y) {
  const float r = std::hypot(x, y);
  Rgba c;
  // Faint fill inside so the grab spot reads as one disc.
  c.a = 0.18f * Cover(r - 44);
  Rgba rim = kRim;
  rim.a = 0.55f * Cover(std::fabs(r - 52) - 11);
  Over(c, rim);
  Over(c, {1, 1, 1, Cover(std::fabs(r - 52) - 8)});
  return c;
}

// Distance to segment ab in 2D.
float Seg(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
  float t = Clamp01((px * ex + py * ey) / (ex * ex + ey * ey));
  return std::hypot(px - ex * t, py - ey * t);
}

Rgba Hint(float x, float y) {
  // An arrow above the centre pointing down at it: drawn over the ring with the same centre, it
  // points at the ring whatever way the ring is turned (the hint always stands upright).
  auto arrow = [](float px, float py) {
    float head = std::max(py - 30, std::fabs(px) - (py + 2) * 0.9f);
    float shaft = std::max(std::fabs(px) - 9, std::max(py - 60, 24 - py));
    return std::min(head, shaft);
  };
  Rgba c;
  Rgba rim = kRim;
  rim.a = 0.6f * Cover(arrow(x, y) - 4);
  Over(c, rim);
  Over(c, {1, 1, 1, Cover(arrow(x, y))});
  return c;
}

Rgba TargetMarker(float x, float y) {
  const float r = std::hypot(x, y);
  float ang = std::atan2(y, x);
  // Twelve dashes around the circle.
  float dash = std::fabs(std::fmod(ang / (2 * kPi) * 12 + 12.25f, 1.0f) - 0.5f) * 2;  // 0 mid-dash .. 1 gap
  float ringD = std::max(std::fabs(r - 50) - 5, (dash - 0.55f) * 30);
  Rgba c;
  Rgba rim = kRim;
  rim.a = 0.5f * std::max(Cover(ringD - 3), Cover(r - 16));
  Over(c, rim);
  Over(c, {1, 1, 1, std::max(Cover(ringD), Cover(r - 12))});
  return c;
}

Rgba Steam(float x, float y) {
  // A soft puff that reaches nothing at its rim (no square edge around the particle).
  float d = std::hypot(x, y);
  float a = Falloff(d, 31.0f) * (0.9f + 0.1f * std::sin(x * 0.3f) * std::cos(y * 0.27f));
  return {1, 1, 1, Clamp01(a)};
}

Rgba Sparkle(float x, float y) {
  float ax = std::fabs(x), ay = std::fabs(y);
  // Four points: thin along the axes, a round glow in the middle.
  float star = std::min(ax * 6 + ay, ay * 6 + ax) - 30;
  float glow = std::exp(-(x * x + y * y) / 120.0f);
  return {1, 1, 1, std::max(Cover(star), glow)};
}

Rgba Gauge(float x, float y) {
  auto shape = [](float px, float py) {
    float bar = std::max(std::fabs(px) - 44, std::fabs(py + 26) - 7);
    float shaft = Seg(px, py, -40, 18, 40, 18) - 5;
    float headL = std::max(std::fabs(py - 18) * 1.1f - (px + 58) * 0.9f, px + 30);
    float headR = std::max(std::fabs(py - 18) * 1.1f - (58 - px) * 0.9f, 30 - px);
    return std::min({bar, shaft, headL, headR});
  };
  Rgba c;
  Rgba rim = kRim;
  rim.a = 0.6f * Cover(shape(x, y) - 4);
  Over(c, rim);
  Over(c, {1, 1, 1, Cover(shape(x, y))});
  return c;
}

// Distance from (x, y) to the infinite line through (px, py) along angle a (radians).
float LineDistance(float x, float y, float px, float py, float a) {
  return std::fabs((x - px) * std::sin(a) - (y - py) * std::cos(a));
}

Rgba Crumple(float x, float y) {
  // Folds radiating from a few pinch points, each a dark crease with a light ridge beside it;
  // positions and angles are fixed so the texture is the same on every run.
  struct Fold {
    float px, py, a, len, width;
  };
  static const Fold kFolds[] = {
      {-60, 70, 0.5f, 70, 3.5f},  {-40, 60, 1.1f, 60, 3},   {-75, 40, 0.2f, 55, 3},   {50, 80, 2.6f, 75, 4},
      {70, 50, 2.2f, 60, 3},      {30, 20, 1.9f, 50, 2.5f}, {-20, -10, 0.9f, 65, 3},  {10, -60, 2.8f, 80, 3.5f},
      {-70, -70, 0.7f, 70, 3},    {80, -40, 1.6f, 60, 3},   {-10, 40, 2.4f, 45, 2.5f}, {60, -90, 1.2f, 55, 3},
      {-90, -20, 1.4f, 50, 2.5f}, {20, 100, 0.3f, 60, 3},   {-40, -100, 2.0f, 50, 2.5f}};
  float shade = 0;
  for (const Fold& f : kFolds) {
    float along = (x - f.px) * std::cos(f.a) + (y - f.py) * std::sin(f.a);
    float fade = Falloff(std::fabs(along), f.len);
    if (fade <= 0) continue;
    float d = LineDistance(x, y, f.px, f.py, f.a);
    float side = (x - f.px) * std::sin(f.a) - (y - f.py) * std::cos(f.a);
    shade -= 0.3f * fade * std::exp(-d * d / (f.width * f.width));
    if (side > 0) shade += 0.1f * fade * std::exp(-(d - 2 * f.width) * (d - 2 * f.width) / (f.width * f.width * 2));
  }
  float v = std::clamp(0.92f + shade, 0.55f, 1.0f);
  return {v, v, v, 1};
}

}  // namespace

int WriteSprites(const std::string& dir, std::string* error) {
  struct Entry {
    const char* file;
    int size;
    Rgba (*shade)(float, float);
  };
  const Entry entries[] = {{"anchor_ring.png", 128, Ring},   {"anchor_hint.png", 128, Hint}, {"anchor_target.png", 128, TargetMarker},
                           {"steam.png", 64, Steam},         {"sparkle.png", 64, Sparkle},   {"size_gauge.png", 128, Gauge},
                           {"crumple.png", 256, Crumple}};
  int written = 0;
  for (const Entry& e : entries) {
    if (!WritePng(dir + "/" + e.file, e.size, e.shade, error)) return -1;
    ++written;
  }
  return written;
}

}  // namespace contentgen
