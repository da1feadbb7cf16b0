// The tailor's tools seen in a level, not skinned (each hangs under its own scene object):
//   hand_left.glb, hand_right.glb  mitten-like hands that pin a fixed spot. The fingertips are at
//                                  the origin, the palm faces +z (into the garment, away from the
//                                  camera); the left hand reaches up from below, the right hand in
//                                  from the viewer's right. 0 "Skin", 1 "Cuff".
//   pin.glb                        a pin stuck in the garment: the needle enters it at the
//                                  origin (tip 1.5 cm in, along +z), tilted up, the head towards
//                                  the camera (-z).
//                                  0 "PinNeedle", 1 "PinHead".
//   iron.glb                       a steam iron lying on its sole: the sole plane is z = 0 (the
//                                  origin sits on the garment), the body and handle rise towards
//                                  +z (the iron's tilt turns its +z to the camera), the tip points
//                                  +y. 0 "IronSole", 1 "IronBody", 2 "IronHandle".
// File space as everywhere: x is mirrored by the engine, so the viewer's right is -x here.
#include <cmath>

#include "tools/contentgen/Generators.h"

namespace contentgen {

namespace {

// Planar uv from the front (x, y) over a square of side `size` centred at `c`.
void FrontUV(Soup& s, Vec3 c, float size) {
  std::vector<std::array<Vec2, 3>> uv(s.tris.size());
  for (size_t i = 0; i < s.tris.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      Vec3 p = s.pos[s.tris[i].v[k]] - c;
      uv[i][k] = {0.5f + p.x / size, 0.5f + (p.y + 0.3f * p.z) / size};
    }
  SplitByCornerUV(s, uv);
}

// Each triangle takes the slot of the part whose field is smallest at its centre.
void SlotsByNearest(Soup& s, const std::vector<Field>& parts) {
  for (Soup::Tri& t : s.tris) {
    Vec3 c = (s.pos[t.v[0]] + s.pos[t.v[1]] + s.pos[t.v[2]]) / 3;
    float best = 1e9f;
    for (size_t k = 0; k < parts.size(); ++k) {
      float d = parts[k](c);
      if (d < best) {
        best = d;
        t.slot = static_cast<int>(k);
      }
    }
  }
}

float SmoothMin(float a, float b, float k) {
  if (k <= 0) return std::min(a, b);
  float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return Lerp(b, a, h) - k * h * (1 - h);
}

// A hand with its fingers along `along` (unit, in the xy plane) and the thumb towards `thumbSide`.
MeshData Hand(const std::string& name, Vec3 along, Vec3 thumbSide) {
  const Vec3 palmC = along * -0.075f;
  Field mitten = [=](Vec3 p) {
    // Palm and the four fingers as one flattened, rounded paddle.
    Vec3 q = p - palmC;
    float a = Dot(q, along), b = Dot(q, thumbSide), z = q.z;
    Vec3 local{b / 0.046f, a / 0.075f, z / 0.021f};
    float paddle = (Length(local) - 1) * 0.021f;
    // The thumb: a capsule from the heel of the palm outwards and forwards.
    Vec3 t0 = palmC + along * -0.02f + thumbSide * 0.028f, t1 = palmC + along * 0.025f + thumbSide * 0.058f + Vec3{0, 0, -0.006f};
    float thumb = SegmentDistance(p, t0, t1) - 0.0125f;
    // Wrist.
    Vec3 w0 = palmC + along * -0.06f, w1 = palmC + along * -0.12f;
    float wrist = SegmentDistance(p, w0, w1) - 0.026f;
    return SmoothMin(SmoothMin(paddle, thumb, 0.012f), wrist, 0.02f);
  };
  Field cuff = [=](Vec3 p) {
    Vec3 c0 = palmC + along * -0.105f, c1 = palmC + along * -0.17f;
    return SegmentDistance(p, c0, c1) - 0.033f;
  };
  Field all = [=](Vec3 p) { return std::min(mitten(p), cuff(p)); };
  Soup s = SurfaceNets(all, {-0.26f, -0.26f, -0.06f}, {0.26f, 0.26f, 0.06f}, 0.0045f);
  SlotsByNearest(s, {mitten, cuff});
  FrontUV(s, palmC, 0.4f);
  return Finalize(name, s, {{"Skin", {0.96f, 0.8f, 0.69f, 1}}, {"Cuff", {0.32f, 0.36f, 0.62f, 1}}});
}

MeshData Pin() {
  // Tip at the origin, the needle rising towards the camera (-z) and tilted up by 35 degrees.
  const Vec3 dir = Normalize(Vec3{0, std::sin(Radians(35.0f)), -std::cos(Radians(35.0f))});
  const Vec3 tip = dir * -0.015f, headC = dir * 0.035f;
  Field needle = [=](Vec3 p) {
    float t = 0;
    float d = SegmentDistance(p, tip, headC, &t);
    return d - Lerp(0.0008f, 0.0022f, Smoothstep(0.0f, 0.2f, t));
  };
  Field head = [=](Vec3 p) { return Length(p - headC) - 0.0085f; };
  Field all = [=](Vec3 p) { return std::min(needle(p), head(p)); };
  Soup s = SurfaceNets(all, {-0.012f, -0.02f, -0.045f}, {0.012f, 0.035f, 0.02f}, 0.0011f);
  SlotsByNearest(s, {needle, head});
  FrontUV(s, headC, 0.03f);
  return Finalize("Pin", s, {{"PinNeedle", {0.78f, 0.8f, 0.84f, 1}, false, 0.9f, 0.3f}, {"PinHead", {0.86f, 0.12f, 0.2f, 1}}});
}

// Signed distance to the iron's outline in the xy plane (a boat shape: flat back at y = -0.1,
// pointed tip at y = 0.12), shrunk by `inset`.
float IronOutline(Vec3 p, float inset) {
  const float back = -0.1f + inset, tip = 0.12f - inset, halfW = 0.062f - inset;
  // Half-width narrows from the back to the tip along a soft curve.
  float t = Clamp01((p.y - back) / (tip - back));
  float w = halfW * std::sqrt(std::max(0.0f, 1 - t * t * t));
  float side = std::fabs(p.x) - w;
  float ends = std::max(back - p.y, p.y - tip);
  return std::max(side * 0.85f, ends);
}

MeshData Iron() {
  // Sole plate: z in [-0.012, 0] (towards the camera is -z).
  Field sole = [](Vec3 p) { return std::max(IronOutline(p, 0), std::max(p.z, -0.012f - p.z)); };
  // Body: a rounded shell above the sole, lower at the tip.
  Field body = [](Vec3 p) {
    float t = Clamp01((p.y + 0.1f) / 0.22f);
    float top = -0.012f - Lerp(0.05f, 0.022f, t);
    float d = std::max(IronOutline(p, 0.006f), std::max(p.z + 0.011f, top - p.z));
    return d - 0.004f;
  };
  // Handle: a bar over the body from the back post to the front post.
  Field handle = [](Vec3 p) {
    Vec3 a{0, -0.075f, -0.06f}, b{0, 0.045f, -0.052f};
    float bar = SegmentDistance(p, a + Vec3{0, 0, -0.032f}, b + Vec3{0, 0, -0.03f}) - 0.011f;
    float postBack = SegmentDistance(p, a + Vec3{0, 0, 0.01f}, a + Vec3{0, 0, -0.03f}) - 0.012f;
    float postFront = SegmentDistance(p, b + Vec3{0, 0, 0.02f}, b + Vec3{0, 0, -0.03f}) - 0.009f;
    return SmoothMin(bar, std::min(postBack, postFront), 0.01f);
  };
  // Modelled with the body towards -z, mirrored in z so it rises towards +z: the iron's tilt puts
  // its local +z towards the camera.
  auto flip = [](const Field& f) { return Field([f](Vec3 p) { return f({p.x, p.y, -p.z}); }); };
  Field fs = flip(sole), fb = flip(body), fh = flip(handle);
  Field all = [=](Vec3 p) { return std::min(fs(p), std::min(fb(p), fh(p))); };
  Soup s = SurfaceNets(all, {-0.08f, -0.115f, -0.01f}, {0.08f, 0.135f, 0.115f}, 0.0034f);
  SlotsByNearest(s, {fs, fb, fh});
  FrontUV(s, {0, 0, 0}, 0.3f);
  return Finalize("Iron", s,
                  {{"IronSole", {0.8f, 0.82f, 0.86f, 1}, false, 0.9f, 0.25f},
                   {"IronBody", {0.3f, 0.62f, 0.86f, 1}},
                   {"IronHandle", {0.18f, 0.2f, 0.26f, 1}}});
}

}  // namespace

Files MakeTools() {
  Files out;
  // Left hand: fingers up, thumb on the viewer's right of the back of the hand (-x in the file).
  out.emplace_back("hand_left.glb", Hand("HandLeft", {0, 1, 0}, {-1, 0, 0}));
  // Right hand: fingers towards the viewer's left (+x in the file), thumb down.
  out.emplace_back("hand_right.glb", Hand("HandRight", {1, 0, 0}, {0, -1, 0}));
  out.emplace_back("pin.glb", Pin());
  out.emplace_back("iron.glb", Iron());
  return out;
}

}  // namespace contentgen
