// The sprites of the photo feed and the reward panels, drawn procedurally in their own colours and
// written as RGBA PNGs:
//   avatar_0.png … avatar_2.png  the profile pictures of the three avatars: a round portrait with
//                                the avatar's hair style (bob, ponytail, bun), hair and skin colours
//   camera.png                   the picture of an empty feed day: a camera outline (grey)
//   close.png                    a dark cross for close buttons
//   spinner.png                  the waiting wheel: a white arc with a fading tail
//   gift.png                     a wrapped present (red box, gold ribbon and bow)
#include <algorithm>
#include <cmath>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Raster.h"

namespace contentgen {

namespace {

// One avatar's look, as its head and hair materials colour it in the game.
struct Portrait {
  Rgba background;
  Rgba skin;
  Rgba hair;
  Rgba top;
  int style;  // 0 bob with a fringe, 1 ponytail, 2 bun with a side fringe
};

const Portrait kPortraits[] = {
    {{0.99f, 0.86f, 0.9f, 1}, {0.965f, 0.824f, 0.745f, 1}, {0.231f, 0.141f, 0.094f, 1}, {0.91f, 0.45f, 0.62f, 1}, 0},
    {{0.86f, 0.9f, 0.99f, 1}, {0.851f, 0.643f, 0.494f, 1}, {0.788f, 0.541f, 0.243f, 1}, {0.42f, 0.6f, 0.9f, 1}, 1},
    {{0.87f, 0.97f, 0.9f, 1}, {0.553f, 0.353f, 0.235f, 1}, {0.106f, 0.106f, 0.141f, 1}, {0.3f, 0.72f, 0.55f, 1}, 2},
};

const Rgba kEye{0.12f, 0.08f, 0.08f, 1};
const Rgba kLips{0.816f, 0.376f, 0.416f, 1};

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  // Distance scaled by the smaller radius: close enough to a true distance for one-pixel edges.
  return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}

void Fill(Rgba& c, Rgba colour, float d) {
  colour.a *= Cover(d);
  Over(c, colour);
}

Rgba DrawPortrait(const Portrait& p, float x, float y) {
  const float disc = std::hypot(x, y) - 62;
  Rgba c;
  Fill(c, p.background, disc);
  const Rgba hairShade = Mix(p.hair, {0, 0, 0, 1}, 0.25f);
  // Behind the head.
  if (p.style == 0) Fill(c, hairShade, std::max(Ellipse(x, y, 0, 4, 33, 38), -(y + 16)));
  if (p.style == 1) Fill(c, hairShade, Ellipse(x, y, 30, 0, 9, 24));
  if (p.style == 2) Fill(c, p.hair, std::hypot(x - 4, y - 42) - 15);
  // Shoulders and neck.
  Fill(c, p.top, Ellipse(x, y, 0, -66, 46, 30));
  Fill(c, Mix(p.skin, {0, 0, 0, 1}, 0.12f), std::max(std::fabs(x) - 9, std::max(y + 20, -40 - y)));
  // The face, lit from the upper left.
  Rgba face = Mix(p.skin, {1, 1, 1, 1}, Clamp01((y - x) / 200.0f + 0.05f));
  Fill(c, face, Ellipse(x, y, 0, 4, 24, 29));
  // Hair over the forehead.
  const float cap = Ellipse(x, y, 0, 8, 27, 31);
  if (p.style == 0) Fill(c, p.hair, std::max(cap, 15 - y));
  if (p.style == 1) Fill(c, p.hair, std::max(cap, 21 - y + 0.08f * x));
  if (p.style == 2) Fill(c, p.hair, std::max(cap, 22 - y - 0.35f * (x + 24)));
  // Eyes, cheeks and a smile.
  Fill(c, kEye, std::min(std::hypot(x - 9, y - 6) - 3, std::hypot(x + 9, y - 6) - 3));
  Rgba blush{0.95f, 0.5f, 0.55f, 0.35f};
  Fill(c, blush, std::min(Ellipse(x, y, 14, -4, 5, 3), Ellipse(x, y, -14, -4, 5, 3)));
  const float smile = std::max(std::fabs(std::hypot(x, y + 2) - 10) - 1.6f, y + 7);
  Fill(c, kLips, smile);
  c.a *= Cover(disc);
  return c;
}

Rgba Avatar0(float x, float y) { return DrawPortrait(kPortraits[0], x, y); }
Rgba Avatar1(float x, float y) { return DrawPortrait(kPortraits[1], x, y); }
Rgba Avatar2(float x, float y) { return DrawPortrait(kPortraits[2], x, y); }

Rgba Camera(float x, float y) {
  const float body = RoundRect(x, y - 2, 24, 16, 5);
  const float top = RoundRect(x + 8, y - 18, 8, 4, 2);
  const float outline = std::max(std::min(body, top), -(std::min(body, top) + 4));
  const float lens = std::fabs(std::hypot(x, y - 2) - 9) - 2.5f;
  return {0.62f, 0.6f, 0.64f, Cover(std::min(outline, lens))};
}

Rgba Close(float x, float y) {
  const float cross = std::min(Seg(x, y, -16, -16, 16, 16), Seg(x, y, -16, 16, 16, -16)) - 4.5f;
  return {0.2f, 0.18f, 0.22f, Cover(cross)};
}

Rgba Spinner(float x, float y) {
  // Three quarters of a ring, fading from its head (at the top) back along its tail.
  const float r = std::hypot(x, y);
  float turn = std::atan2(x, y) / (2 * kPi);  // 0 at the top, clockwise
  if (turn < 0) turn += 1;
  const float ring = std::fabs(r - 22) - 5;
  const float alpha = turn < 0.75f ? 1 - turn / 0.75f * 0.85f : 0;
  return {1, 1, 1, alpha * Cover(ring)};
}

Rgba Gift(float x, float y) {
  const Rgba red{0.9f, 0.22f, 0.33f, 1}, lid{0.95f, 0.32f, 0.42f, 1}, gold{1.0f, 0.8f, 0.28f, 1};
  const Rgba line{0.45f, 0.08f, 0.15f, 1};
  Rgba c;
  const float box = RoundRect(x, y + 18, 40, 30, 5);
  const float top = RoundRect(x, y - 18, 46, 10, 4);
  Fill(c, line, std::min(box, top) - 3);
  Fill(c, red, box);
  Fill(c, lid, top);
  // The ribbon down the middle and the bow above the lid.
  Fill(c, gold, std::max(std::fabs(x) - 7, std::min(box, top)));
  const float bow = std::min(Ellipse(x, y, -14, 38, 14, 9), Ellipse(x, y, 14, 38, 14, 9));
  Fill(c, line, bow - 3);
  Fill(c, gold, bow);
  Fill(c, Mix(gold, line, 0.3f), std::hypot(x, y - 36) - 6);
  return c;
}

}  // namespace

int WriteFeedSprites(const std::string& dir, std::string* error) {
  const PngEntry entries[] = {{"avatar_0.png", 128, Avatar0}, {"avatar_1.png", 128, Avatar1},
                              {"avatar_2.png", 128, Avatar2}, {"camera.png", 64, Camera},
                              {"close.png", 64, Close},       {"spinner.png", 64, Spinner},
                              {"gift.png", 128, Gift}};
  return WritePngs(dir, entries, error);
}

}  // namespace contentgen
