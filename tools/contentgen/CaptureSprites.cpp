// The end-of-level pose panel's sprites, white (tinted by the images) with a soft dark outline:
//   poses/<Pose>.png  one 128² figure per pose of the panel, drawn from the angles of its limbs
//                     (Wave, Point, Victory, Glance, Shrug, Lean)
//   shutter.png       the shutter button's camera (128²)
//   back.png          the back button's arrow, pointing left (64²)
//   photo_backdrop.png the studio backdrop behind the model that only the photo sees (256², in its
//                     own colours, opaque): pink at the top to lilac below, a soft light behind the
//                     model's head and a few out-of-focus lights
#include <algorithm>
#include <cmath>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Raster.h"

namespace contentgen {

namespace {

// A figure in a dress, seen from the front, in picture space (origin at the middle, y up): the
// limbs by their angles in degrees from +x, the arms' on the picture's left and right.
struct Figure {
  float leftUpper = -110, leftLower = -100;  // the character's right arm
  float rightUpper = -70, rightLower = -80;  // the character's left arm
  float lean = 0;      // degrees the upper body turns about the waist (positive: to the left)
  float headTilt = 0;  // degrees the head turns about the neck
  float narrow = 1;    // shoulder width factor (the body turned away)
};

constexpr float kUpperArm = 21, kLowerArm = 19, kLimb = 4.2f;

// Rotation of (x, y) by degrees about (cx, cy).
void Turn(float& x, float& y, float cx, float cy, float degrees) {
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  const float px = x - cx, py = y - cy;
  x = cx + px * c - py * s;
  y = cy + px * s + py * c;
}

float Arm(float x, float y, float sx, float sy, float upper, float lower) {
  const float ex = sx + kUpperArm * std::cos(Radians(upper)), ey = sy + kUpperArm * std::sin(Radians(upper));
  const float hx = ex + kLowerArm * std::cos(Radians(lower)), hy = ey + kLowerArm * std::sin(Radians(lower));
  return std::min(Seg(x, y, sx, sy, ex, ey), Seg(x, y, ex, ey, hx, hy)) - kLimb;
}

float FigureDistance(const Figure& f, float x, float y) {
  constexpr float waistY = -6;
  // Legs and skirt stay; the upper body is drawn in its own turned frame.
  const float legs = std::min(Seg(x, y, -6, -20, -7, -56), Seg(x, y, 6, -20, 7, -56)) - kLimb;
  const float skirtTop = waistY, skirtHem = -30;
  const float t = std::clamp((skirtTop - y) / (skirtTop - skirtHem), 0.0f, 1.0f);
  const float skirt = std::max({std::fabs(x) - (9 + 11 * t), y - skirtTop, skirtHem - y});
  float ux = x, uy = y;
  Turn(ux, uy, 0, waistY, -f.lean);
  const float shoulder = 13 * f.narrow;
  const float torso = std::max(std::fabs(ux) - (6 + 3 * f.narrow), std::max(uy - 24, waistY - 2 - uy)) - 2;
  const float arms = std::min(Arm(ux, uy, -shoulder, 21, f.leftUpper, f.leftLower),
                              Arm(ux, uy, shoulder, 21, f.rightUpper, f.rightLower));
  float hx = ux, hy = uy;
  Turn(hx, hy, 0, 26, -f.headTilt);
  const float head = std::hypot(hx, hy - 39) - 11;
  const float neck = Seg(ux, uy, 0, 22, 0, 30) - 3.5f;
  return std::min({legs, skirt, torso, arms, head, neck});
}

template <const Figure& F>
Rgba Pose(float x, float y) {
  return Pictogram(FigureDistance(F, x / 1.05f, (y + 2) / 1.05f) * 1.05f);
}

// The poses' limbs, matching their animator clips (content/anim/clips).
constexpr Figure kWave{-110, -100, 55, 95, 0, 4, 1};
constexpr Figure kPoint{135, 135, -70, -80, 0, -10, 1};
constexpr Figure kVictory{120, 112, 60, 68, 0, 0, 1};
constexpr Figure kGlance{-110, -100, -35, -140, 0, 12, 0.7f};
constexpr Figure kShrug{-100, 168, -80, 12, 0, -12, 1};
constexpr Figure kLean{-112, -104, -8, -6, 8, 6, 1};

Rgba Shutter(float x, float y) {
  const float body = RoundRect(x, y + 6, 46, 32, 9);
  const float top = RoundRect(x + 14, y - 30, 15, 9, 4);
  const float lens = std::hypot(x, y + 6) - 22;
  const float glass = std::hypot(x, y + 6) - 13;
  const float outline = std::min(body, top);
  Rgba c = Pictogram(std::max(outline, -lens));
  Over(c, {1, 1, 1, Cover(glass)});
  return c;
}

Rgba Back(float x, float y) {
  const float shaft = Seg(x, y, -8, 0, 20, 0) - 5;
  const float head = std::min(Seg(x, y, -20, 0, -4, 16), Seg(x, y, -20, 0, -4, -16)) - 5;
  return Pictogram(std::min(shaft, head));
}

Rgba PhotoBackdrop(float x, float y) {
  const float t = Clamp01((y + 128) / 256);  // 0 at the bottom, 1 at the top
  Rgba c{Lerp(0.86f, 0.97f, t), Lerp(0.80f, 0.78f, t), Lerp(0.95f, 0.86f, t), 1};
  // The light behind the head (the photo's middle, a little below).
  const float glow = std::exp(-(x * x + (y + 20) * (y + 20)) / (2 * 70.0f * 70.0f));
  Over(c, {1, 1, 1, 0.45f * glow});
  struct Light {
    float x, y, r, a;
  };
  constexpr Light kLights[] = {{-92, 84, 16, 0.35f}, {-60, 40, 9, 0.3f},  {70, 96, 20, 0.3f},  {102, 30, 11, 0.35f},
                               {-104, -40, 13, 0.25f}, {88, -62, 15, 0.25f}, {-30, 108, 8, 0.3f}, {36, 62, 7, 0.3f},
                               {-70, -96, 10, 0.2f}, {110, -110, 9, 0.2f}};
  for (const Light& l : kLights) Over(c, {1, 1, 1, l.a * Cover((std::hypot(x - l.x, y - l.y) - l.r) / 2.5f)});
  return c;
}

}  // namespace

int WriteCaptureSprites(const std::string& dir, std::string* error) {
  const PngEntry entries[] = {{"poses/Wave.png", 128, Pose<kWave>},       {"poses/Point.png", 128, Pose<kPoint>},
                              {"poses/Victory.png", 128, Pose<kVictory>}, {"poses/Glance.png", 128, Pose<kGlance>},
                              {"poses/Shrug.png", 128, Pose<kShrug>},         {"poses/Lean.png", 128, Pose<kLean>},
                              {"shutter.png", 128, Shutter},              {"back.png", 64, Back},
                              {"photo_backdrop.png", 256, PhotoBackdrop}};
  return WritePngs(dir, entries, error);
}

}  // namespace contentgen
