// The world sprites of a level, drawn procedurally and written as RGBA PNGs (libpng):
//   anchor_ring.png    the ring the player grabs: white with a soft dark rim, a faint fill
//   anchor_hint.png    the pointing hint on the first ring: an arrow above the centre, pointing down at it
//   anchor_target.png  where the spot belongs: a dashed circle around a dot
//   steam.png          a soft puff for the iron's steam
//   sparkle.png        a four-pointed star for the perfect burst
//   size_gauge.png     the resize gauge's icon: a double-headed arrow over a bar
//   crumple.png        the crumpled overlays' texture: white cloth with soft creases (opaque; the
//                      toon material multiplies it by the garment's colour)
// and the interface's:
//   coin.png           the coin icon: a gold coin with a raised star (in its own colours)
//   coin_burst.png     a smaller coin with a glint, for the coins that fly in bursts (own colours)
//   ui_round.png       a rounded square for sliced panels and buttons (border 40 on each side)
//   ui_frame.png       its outline, for selection frames (border 40)
//   lock.png, video.png, check.png, shop_bag.png  the lock, video, owned and shop pictograms
//   new_badge.png      a red dot with a white "!" (own colours)
//   ray.png            soft rays around a glow, behind a cell's picture
//   none.png           the "nothing" pictogram of an item panel's None entry: a ring with a slash
//   swatch.png         a colour swatch: a white disc shaded towards its lower edge, with a rim
//                      (tinted with the swatch's colour)
//   hand.png           the hints' pointing hand, index finger up (its tip at 45 %, 96 % of the
//                      picture), white with a strong dark outline so it reads over any garment
//   turn_left.png, turn_right.png  the rotation controls: an arc with its arrowhead at one end
//   home.png, retry.png            the level's home (a house) and retry (a circling arrow) pictograms
//   dot.png            a round dot with a soft rim: one level of the milestone strip
//   gear.png, grid.png the menu's settings (a gear) and levels (a grid of squares) pictograms
//   feed.png           the menu's photo-feed pictogram: a camera with its lens
//   confetti.png       a small rounded strip, the celebration's particles
//   world_studio.png, world_runway.png, world_garden.png  the worlds' icons: a badge in its own
//                      colour with a dress, a star or a flower in white (own colours)
// Pixels are premultiplied nowhere: colour is white (tinted by the renderers) unless said, alpha
// carries the shape, with one pixel of antialiasing.
#include <algorithm>
#include <cmath>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Raster.h"

namespace contentgen {

namespace {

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

Rgba CoinFace(float x, float y, float radius) {
  const Rgba gold{0.98f, 0.78f, 0.22f, 1}, light{1.0f, 0.92f, 0.55f, 1}, dark{0.78f, 0.5f, 0.08f, 1};
  const float r = std::hypot(x, y);
  Rgba c;
  Over(c, {dark.r, dark.g, dark.b, Cover(r - radius)});
  // The face, lit from the upper left.
  const float lit = Clamp01(0.5f + (y - x) / (radius * 2.4f));
  Rgba face = Mix(gold, light, lit * 0.6f);
  face.a = Cover(r - radius * 0.84f);
  Over(c, face);
  Rgba star = Mix(dark, gold, 0.35f);
  star.a = Cover(Star(x, y + radius * 0.03f, radius * 0.5f));
  Over(c, star);
  return c;
}

Rgba Coin(float x, float y) { return CoinFace(x, y, 58); }

Rgba CoinBurst(float x, float y) {
  Rgba c = CoinFace(x, y, 26);
  // A glint at the upper left.
  const float glint = std::exp(-((x + 9) * (x + 9) + (y - 10) * (y - 10)) / 18.0f);
  Over(c, {1, 1, 1, 0.8f * glint * c.a});
  return c;
}

Rgba UiRound(float x, float y) { return {1, 1, 1, Cover(RoundRect(x, y, 47, 47, 40))}; }

Rgba UiFrame(float x, float y) {
  const float d = RoundRect(x, y, 47, 47, 40);
  return {1, 1, 1, Cover(std::max(d, -d - 9))};
}

}  // namespace

Rgba Pictogram(float d) {
  Rgba c;
  Rgba rim = kRim;
  rim.a = 0.45f * Cover(d - 3);
  Over(c, rim);
  Over(c, {1, 1, 1, Cover(d)});
  return c;
}

namespace {

Rgba Lock(float x, float y) {
  const float body = RoundRect(x, y + 8, 19, 15, 4);
  const float shackle = std::max(std::fabs(std::hypot(x, y - 9) - 12) - 3.5f, -(y - 9));  // upper half ring
  const float legs = std::max(std::fabs(std::fabs(x) - 12) - 3.5f, std::max(y - 9, 2 - y));
  const float keyhole = std::hypot(x, y + 6) - 4;
  return Pictogram(std::max(std::min({body, shackle, legs}), -keyhole));
}

Rgba Video(float x, float y) {
  const float frame = RoundRect(x, y, 26, 19, 6);
  // A play triangle cut out of the frame.
  const float tri = std::max({-x - 7, x * 0.5f + std::fabs(y) - 5.5f});
  return Pictogram(std::max(frame, -tri));
}

Rgba Check(float x, float y) {
  const float a = Seg(x, y, -18, 2, -5, -12) - 5.5f;
  const float b = Seg(x, y, -5, -12, 20, 14) - 5.5f;
  return Pictogram(std::min(a, b));
}

Rgba ShopBag(float x, float y) {
  // A shopping bag and the handle loop above it.
  const float body = RoundRect(x, y + 14, 40, 38, 8);
  const float handle = std::max(std::fabs(std::hypot(x, y - 24) - 18) - 5, -(y - 24));
  return Pictogram(std::min(body, handle));
}

Rgba NewBadge(float x, float y) {
  const float r = std::hypot(x, y);
  Rgba c;
  Over(c, {0.9f, 0.16f, 0.28f, Cover(r - 21)});
  const float bar = RoundRect(x, y - 4, 3, 9, 3);
  const float dot = std::hypot(x, y + 11) - 3.2f;
  Over(c, {1, 1, 1, Cover(std::min(bar, dot))});
  return c;
}

Rgba Ray(float x, float y) {
  const float r = std::hypot(x, y);
  const float a = std::atan2(y, x);
  const float rays = 0.5f + 0.5f * std::cos(a * 12);
  const float fade = Falloff(r, 62);
  const float glow = std::exp(-r * r / 900.0f);
  return {1, 1, 1, Clamp01(0.55f * fade * rays * rays + 0.5f * glow)};
}

Rgba NoneSign(float x, float y) {
  const float ring = std::fabs(std::hypot(x, y) - 40) - 7;
  const float slash = Seg(x, y, -28, -28, 28, 28) - 7;
  return Pictogram(std::min(ring, slash));
}

Rgba Swatch(float x, float y) {
  const float r = std::hypot(x, y);
  Rgba c;
  Rgba rim = kRim;
  rim.a = 0.35f * Cover(r - 58);
  Over(c, rim);
  // Lighter towards the top left, a little darker towards the bottom: the tint keeps its tone.
  const float shade = std::clamp(1.0f - 0.12f * Clamp01((-y + 0.4f * x) / 56.0f), 0.0f, 1.0f);
  Over(c, {shade, shade, shade, Cover(r - 55)});
  return c;
}

// A convex polygon's distance (negative inside; outside it is the largest edge distance, exact
// along the edges and a little short near the corners, which the one-pixel edge does not show).
// The points go round in either direction.
float Convex(float x, float y, const std::vector<std::pair<float, float>>& p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto [ax, ay] = p[i];
    const auto [bx, by] = p[(i + 1) % p.size()];
    area += ax * by - bx * ay;
  }
  const float side = area >= 0 ? 1.0f : -1.0f;
  float d = -1e9f;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto [ax, ay] = p[i];
    const auto [bx, by] = p[(i + 1) % p.size()];
    const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
    d = std::max(d, side * ((x - ax) * ey - (y - ay) * ex) / len);
  }
  return d;
}

// An arc of radius r around (cx, cy) from angle a0 to a1 (degrees, counter-clockwise, a1 - a0 up
// to 360), of half thickness w, with an arrowhead at a1 pointing on along the arc.
float ArcArrow(float x, float y, float cx, float cy, float r, float a0, float a1, float w) {
  const float px = x - cx, py = y - cy;
  float a = std::atan2(py, px) * 180.0f / kPi;
  while (a < a0) a += 360;
  float arc;
  if (a <= a1) {
    arc = std::fabs(std::hypot(px, py) - r) - w;
  } else {
    const float s0x = r * std::cos(Radians(a0)), s0y = r * std::sin(Radians(a0));
    const float s1x = r * std::cos(Radians(a1)), s1y = r * std::sin(Radians(a1));
    arc = std::min(std::hypot(px - s0x, py - s0y), std::hypot(px - s1x, py - s1y)) - w;
  }
  const float ex = r * std::cos(Radians(a1)), ey = r * std::sin(Radians(a1));
  const float tx = -std::sin(Radians(a1)), ty = std::cos(Radians(a1));  // on along the arc
  const float nx = -ty, ny = tx;
  const float h = w * 2.2f;
  const float head = Convex(px, py, {{ex - tx * w + nx * h, ey - ty * w + ny * h},
                                     {ex + tx * h * 1.3f, ey + ty * h * 1.3f},
                                     {ex - tx * w - nx * h, ey - ty * w - ny * h}});
  return std::min(arc, head);
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) { return Seg(x, y, ax, ay, bx, by) - r; }

Rgba Hand(float x, float y) {
  // Index finger up; the other fingers folded over the palm; the thumb across at the left.
  const float index = Capsule(x, y, -14, 8, -14, 100, 17);
  const float folded[] = {Capsule(x, y, 2, 14, 30, 14, 15), Capsule(x, y, 6, -12, 36, -12, 15),
                          Capsule(x, y, 6, -38, 32, -38, 14)};
  const float palm = RoundRect(x - 6, y + 44, 46, 50, 26);
  const float thumb = Capsule(x, y, -36, -34, -60, 0, 15);
  const float cuff = RoundRect(x - 6, y + 104, 38, 14, 5);
  float d = std::min({index, palm, thumb, folded[0], folded[1], folded[2]});
  Rgba c;
  Over(c, {kRim.r, kRim.g, kRim.b, Cover(std::min(d, cuff) - 7)});
  Over(c, {1, 1, 1, Cover(d)});
  // The folded fingers and the thumb drawn over the palm, each outlined.
  for (float f : {folded[0], folded[1], folded[2], thumb})
    if (f < 2.5f) Over(c, {kRim.r, kRim.g, kRim.b, 0.8f * Cover(std::fabs(f) - 2.0f) * Cover(-palm - 1)});
  Over(c, {0.91f, 0.45f, 0.62f, Cover(cuff)});
  return c;
}

Rgba TurnLeft(float x, float y) { return Pictogram(ArcArrow(x, y, 0, -14, 40, 20, 160, 9)); }
Rgba TurnRight(float x, float y) { return TurnLeft(-x, y); }

Rgba Home(float x, float y) {
  const float roof = Convex(x, y, {{-26, 2}, {26, 2}, {0, 24}});
  const float body = RoundRect(x, y + 11, 17, 15, 2);
  const float door = RoundRect(x, y + 17, 5, 9, 2);
  return Pictogram(std::max(std::min(roof, body), -door));
}

Rgba Retry(float x, float y) { return Pictogram(ArcArrow(x, y, 0, -1, 19, 150, 420, 4.5f)); }

Rgba Dot(float x, float y) { return Pictogram(std::hypot(x, y) - 24); }

// A gear: a ring with eight rounded teeth around a hole.
Rgba Gear(float x, float y) {
  const float r = std::hypot(x, y);
  const float a = std::atan2(y, x);
  const float tooth = std::cos(8.0f * a) > 0.3f ? 6.0f : 0.0f;
  return Pictogram(std::max(r - (18.0f + tooth), 8.0f - r));
}

// A level grid: three by three rounded squares.
Rgba Grid(float x, float y) {
  float d = 1e9f;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) d = std::min(d, RoundRect(x - 17.0f * i, y - 17.0f * j, 6.5f, 6.5f, 2));
  return Pictogram(d);
}

// A camera: a rounded body with a bump on top, its lens a ring around a dot.
Rgba FeedCamera(float x, float y) {
  const float body = std::min(RoundRect(x, y - 2, 26, 18, 5), RoundRect(x + 10, y - 21, 8, 5, 2));
  const float r = std::hypot(x, y - 2);
  return Pictogram(std::min(std::max(body, 12.0f - r), r - 6.5f));
}

Rgba Confetti(float x, float y) { return {1, 1, 1, Cover(RoundRect(x, y, 12, 6, 2))}; }

Rgba WorldBadge(float x, float y, Rgba colour, float inner) {
  const float r = std::hypot(x, y);
  Rgba c;
  Over(c, {kRim.r, kRim.g, kRim.b, 0.5f * Cover(r - 60)});
  Over(c, {colour.r, colour.g, colour.b, Cover(r - 56)});
  Over(c, {1, 1, 1, Cover(inner)});
  return c;
}

Rgba WorldStudio(float x, float y) {
  const float bodice = RoundRect(x, y - 16, 11, 15, 3);
  const float skirt = Convex(x, y, {{-28, -34}, {28, -34}, {9, 4}, {-9, 4}});
  const float straps = std::min(Capsule(x, y, -7, 30, -9, 40, 2.5f), Capsule(x, y, 7, 30, 9, 40, 2.5f));
  return WorldBadge(x, y, {0.91f, 0.45f, 0.62f, 1}, std::min({bodice, skirt, straps}));
}

Rgba WorldRunway(float x, float y) { return WorldBadge(x, y, {0.55f, 0.42f, 0.85f, 1}, Star(x, y + 3, 36)); }

// A flower: five round petals around a heart cut out of them, a leafy stem below.
Rgba WorldGarden(float x, float y) {
  float petals = 1e9f;
  for (int k = 0; k < 5; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / 5 + 0.5f * kPi;
    petals = std::min(petals, std::hypot(x - 15 * std::cos(a), y - 10 - 15 * std::sin(a)) - 10.5f);
  }
  const float heart = std::hypot(x, y - 10);
  const float flower = std::min(std::max(petals, 9.5f - heart), heart - 6.5f);
  const float stem = std::min(Capsule(x, y, 0, -8, 0, -38, 2.5f), Capsule(x, y, 0, -26, 12, -18, 4.0f));
  return WorldBadge(x, y, {0.36f, 0.7f, 0.45f, 1}, std::min(flower, stem));
}

}  // namespace

int WriteSprites(const std::string& dir, std::string* error) {
  const PngEntry entries[] = {{"anchor_ring.png", 128, Ring},   {"anchor_hint.png", 128, Hint}, {"anchor_target.png", 128, TargetMarker},
                           {"steam.png", 64, Steam},         {"sparkle.png", 64, Sparkle},   {"size_gauge.png", 128, Gauge},
                           {"crumple.png", 256, Crumple},     {"coin.png", 128, Coin},        {"coin_burst.png", 64, CoinBurst},
                           {"ui_round.png", 96, UiRound},     {"ui_frame.png", 96, UiFrame},  {"lock.png", 64, Lock},
                           {"video.png", 64, Video},          {"check.png", 64, Check},       {"shop_bag.png", 128, ShopBag},
                           {"new_badge.png", 48, NewBadge},   {"ray.png", 128, Ray},          {"hand.png", 256, Hand},
                           {"turn_left.png", 128, TurnLeft},  {"turn_right.png", 128, TurnRight},
                           {"home.png", 64, Home},            {"retry.png", 64, Retry},       {"dot.png", 64, Dot},       {"gear.png", 64, Gear},         {"grid.png", 64, Grid},         {"feed.png", 64, FeedCamera},
                           {"confetti.png", 32, Confetti},    {"world_studio.png", 128, WorldStudio},
                           {"world_runway.png", 128, WorldRunway}, {"world_garden.png", 128, WorldGarden},
                           {"none.png", 128, NoneSign},
                           {"swatch.png", 128, Swatch}};
  return WritePngs(dir, entries, error);
}

}  // namespace contentgen
