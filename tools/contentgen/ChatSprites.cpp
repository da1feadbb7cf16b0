// The chat's sprites, drawn procedurally in their own colours and written as RGBA PNGs:
//   emoji_heart.png, emoji_star.png, emoji_fire.png, emoji_laugh.png   the positive emojis
//   emoji_sad.png, emoji_broken_heart.png, emoji_shock.png             the negative ones
//   face_bubble.png  the face bubble's frame: a white card with a round window (transparent) and a
//                    pink ring around it; the close-up camera draws into the window, which spans
//                    the middle 200 of its 256 pixels (the card covers every corner of that square)
// Each emoji is a 128² picture with a dark outline, so it reads over the stage and the garments.
#include <algorithm>
#include <cmath>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Raster.h"

namespace contentgen {

namespace {

// A shape in a fill colour with an outline of `outline` pixels around it.
void Shape(Rgba& c, float d, Rgba fill, Rgba line, float outline) {
  line.a *= Cover(d - outline);
  Over(c, line);
  fill.a *= Cover(d);
  Over(c, fill);
}

// The heart's distance in units of its height (tip at the origin, lobes up to y = 1.1), after the
// usual construction from a quarter circle and a diagonal.
float HeartUnit(float x, float y) {
  x = std::fabs(x);
  if (y + x > 1.0f) return std::hypot(x - 0.25f, y - 0.75f) - std::sqrt(2.0f) / 4.0f;
  const float m = 0.5f * std::max(x + y, 0.0f);
  const float d = std::sqrt(std::min(x * x + (y - 1) * (y - 1), (x - m) * (x - m) + (y - m) * (y - m)));
  return x > y ? d : -d;
}

constexpr float kHeartScale = 92;
float Heart(float x, float y) { return HeartUnit(x / kHeartScale, (y + 51) / kHeartScale) * kHeartScale; }

const Rgba kHeartRed{0.93f, 0.2f, 0.32f, 1}, kHeartLight{1.0f, 0.5f, 0.58f, 1}, kHeartLine{0.45f, 0.05f, 0.12f, 1};

Rgba HeartColour(float x, float y, Rgba base, Rgba light) {
  // Lit from the upper left, with a glint on the left lobe.
  Rgba c = Mix(base, light, Clamp01(0.5f + (y - x) / 150.0f) * 0.6f);
  const float glint = std::hypot((x + 26) / 1.4f, y - 24) - 9;
  return Mix(c, {1, 1, 1, 1}, 0.85f * Cover(glint));
}

Rgba EmojiHeart(float x, float y) {
  Rgba c;
  Shape(c, Heart(x, y), HeartColour(x, y, kHeartRed, kHeartLight), kHeartLine, 4);
  return c;
}

Rgba EmojiBrokenHeart(float x, float y) {
  // The heart split down a zigzag, each half pushed a little aside.
  auto crack = [](float px, float py) {
    const float phase = std::fmod(py + 200, 30.0f) / 30.0f;  // 0..1 along one zig and zag
    const float at = 9 * (std::fabs(phase * 2 - 1) * 2 - 1);
    return px - at;
  };
  const bool left = crack(x, y) < 0;
  const float sx = left ? x + 5 : x - 5, sy = left ? y : y + 3;
  const float gap = std::fabs(crack(sx, sy)) - 2.5f;
  const float d = std::max(Heart(sx, sy), -gap);
  Rgba c;
  Shape(c, d, HeartColour(sx, sy, {0.72f, 0.2f, 0.32f, 1}, {0.9f, 0.45f, 0.55f, 1}), kHeartLine, 4);
  return c;
}

// A five-pointed star with straight edges, a point upwards: outer radius r, the notches at
// `inner` × r (the plane is folded onto one edge of one point by the star's symmetry).
float PointedStar(float x, float y, float r, float inner) {
  const float k1x = 0.809017f, k1y = -0.587785f, k2x = -k1x, k2y = k1y;
  x = std::fabs(x);
  float d1 = std::max(k1x * x + k1y * y, 0.0f);
  x -= 2 * d1 * k1x, y -= 2 * d1 * k1y;
  float d2 = std::max(k2x * x + k2y * y, 0.0f);
  x -= 2 * d2 * k2x, y -= 2 * d2 * k2y;
  x = std::fabs(x);
  y -= r;
  const float bx = -inner * k1y, by = inner * k1x - 1;  // from the point towards the notch, per unit of r
  const float h = std::clamp((x * bx + y * by) / (bx * bx + by * by), 0.0f, r);
  const float d = std::hypot(x - bx * h, y - by * h);
  return y * bx - x * by > 0 ? d : -d;
}

Rgba EmojiStar(float x, float y) {
  const Rgba gold{1.0f, 0.78f, 0.16f, 1}, light{1.0f, 0.95f, 0.6f, 1}, line{0.6f, 0.35f, 0.02f, 1};
  Rgba c;
  // Slightly rounded points.
  const float d = PointedStar(x, y + 4, 56, 0.5f) - 3;
  Shape(c, d, Mix(gold, light, Clamp01(0.5f + (y - x) / 120.0f) * 0.7f), line, 4);
  return c;
}

// A flame of half width `w` at its round bottom (centre `cy`) narrowing to a tip `h` above it, the
// tip leaning `lean` pixels aside.
float Flame(float x, float y, float w, float cy, float h, float lean) {
  if (y > cy + h) return std::hypot(x - lean, y - cy - h);
  const float up = Clamp01((y - cy) / h);
  const float radius = w * (1 - up) * (1 - up * 0.15f);
  return std::hypot(x - lean * up * up, y < cy ? y - cy : 0.0f) - radius;
}

Rgba EmojiFire(float x, float y) {
  // The main flame with a tongue licking up on each side.
  const float outer = std::min({Flame(x, y, 42, -18, 78, 10), Flame(x + 24, y, 22, -26, 58, -16),
                                Flame(x - 26, y, 20, -28, 48, 14)});
  Rgba c;
  Shape(c, outer, {1.0f, 0.42f, 0.1f, 1}, {0.55f, 0.1f, 0.02f, 1}, 4);
  Over(c, {1.0f, 0.8f, 0.2f, Cover(Flame(x, y + 14, 24, -12, 46, 6))});
  Over(c, {1.0f, 0.97f, 0.75f, 0.8f * Cover(Flame(x, y + 26, 10, -8, 20, 2))});
  return c;
}

const Rgba kFaceLine{0.5f, 0.3f, 0.04f, 1}, kFeature{0.35f, 0.17f, 0.06f, 1};

// The round yellow face the face emojis share.
Rgba FaceBase(float x, float y) {
  Rgba c;
  const Rgba yellow{1.0f, 0.8f, 0.22f, 1}, light{1.0f, 0.93f, 0.55f, 1};
  Shape(c, std::hypot(x, y) - 56, Mix(yellow, light, Clamp01(0.5f + y / 110.0f) * 0.8f), kFaceLine, 4);
  return c;
}

Rgba EmojiLaugh(float x, float y) {
  Rgba c = FaceBase(x, y);
  // Eyes shut with joy: arcs bowed upwards.
  for (float ex : {-20.0f, 20.0f}) {
    const float arc = std::max(std::fabs(std::hypot(x - ex, y - 12) - 10) - 3.5f, 12 - y);
    Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(arc)});
  }
  // A wide open mouth with its tongue.
  const float mouth = std::max(std::hypot(x, y + 6) - 32, y + 6);
  Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(mouth)});
  Over(c, {0.92f, 0.35f, 0.4f, Cover(std::max(std::hypot(x, y + 40) - 16, mouth + 3))});
  // Cheeks.
  for (float cx : {-36.0f, 36.0f}) Over(c, {1.0f, 0.55f, 0.5f, 0.45f * Cover(std::hypot(x - cx, y + 4) - 9)});
  return c;
}

Rgba EmojiSad(float x, float y) {
  Rgba c = FaceBase(x, y);
  for (float side : {-1.0f, 1.0f}) {
    Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(std::hypot((x - side * 19) / 0.7f, y - 8) - 9)});
    // Brows rising towards the middle.
    Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(Seg(x, y, side * 32, 24, side * 10, 32) - 3)});
  }
  // A frown: the upper part of a ring below the mouth.
  const float frown = std::max(std::fabs(std::hypot(x, y + 46) - 24) - 3.5f, -(y + 30));
  Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(frown)});
  // A tear under the left eye.
  Over(c, {0.45f, 0.75f, 1.0f, Cover(Flame(x + 22, y, 7, -18, 16, 0))});
  return c;
}

Rgba EmojiShock(float x, float y) {
  Rgba c = FaceBase(x, y);
  for (float side : {-1.0f, 1.0f}) {
    Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(std::hypot((x - side * 19) / 0.75f, y - 10) - 10)});
    // Brows raised high.
    const float brow = std::max(std::fabs(std::hypot(x - side * 19, y - 20) - 16) - 3, 30 - y);
    Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(brow)});
  }
  Over(c, {kFeature.r, kFeature.g, kFeature.b, Cover(std::hypot(x / 0.75f, y + 28) - 15)});
  return c;
}

Rgba FaceBubbleFrame(float x, float y) {
  const float r = std::hypot(x, y);
  Rgba c;
  Over(c, {0.86f, 0.72f, 0.8f, Cover(RoundRect(x, y, 127, 127, 24))});
  Over(c, {1, 1, 1, Cover(RoundRect(x, y, 124, 124, 22))});
  Over(c, {0.91f, 0.45f, 0.62f, Cover(r - 106)});
  // The window: transparent, the close-up shows through.
  c.a *= Clamp01(r - 95.5f);
  return c;
}

}  // namespace

int WriteChatSprites(const std::string& dir, std::string* error) {
  static const PngEntry kEntries[] = {{"emoji_heart.png", 128, EmojiHeart},   {"emoji_star.png", 128, EmojiStar},
                                      {"emoji_fire.png", 128, EmojiFire},     {"emoji_laugh.png", 128, EmojiLaugh},
                                      {"emoji_sad.png", 128, EmojiSad},       {"emoji_broken_heart.png", 128, EmojiBrokenHeart},
                                      {"emoji_shock.png", 128, EmojiShock},   {"face_bubble.png", 256, FaceBubbleFrame}};
  return WritePngs(dir, kEntries, error);
}

}  // namespace contentgen
