// The mannequin: a smooth female figure about 1.7 tall, standing on y = 0 and facing -z, welded
// from ellipsoids and tapered capsules into one skin. Material slot 0 is the upper body with the
// arms, slot 1 the hips and legs. Blend shapes: "Feets" (feet pointed as in heels; the lowest toe
// point goes below the floor by the "feetsDrop" number in the extras), three slimming shapes
// that let the body follow a garment made too small, then "WaistIn" / "WaistInHigh" (the waist
// cinched by a skirt's waistband in place / pulled too far) and "BulgeThighs" (squeezed under a
// skirt made too small, bulging below its hem).
#include <array>
#include <cmath>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Skeleton.h"

namespace contentgen {

namespace {

SdfModel BuildBodyModel() {
  const std::vector<Joint>& j = Joints();
  SdfModel m;
  m.floorY = 0.0f;
  // Torso, from the pelvis up.
  m.Add(Ellipsoid({0, 0.93f, 0.005f}, {0.16f, 0.115f, 0.105f}, 0, kHips));
  m.Add(Ellipsoid({0, 0.965f, -0.03f}, {0.115f, 0.085f, 0.075f}, 0.04f, kHips));
  for (float sx : {-1.0f, 1.0f}) m.Add(Sphere({0.062f * sx, 0.875f, 0.045f}, 0.082f, 0.04f, kHips));
  m.Add(Ellipsoid({0, 1.07f, 0.0f}, {0.115f, 0.11f, 0.082f}, 0.07f, kSpine));
  m.Add(Ellipsoid({0, 1.24f, 0.005f}, {0.132f, 0.15f, 0.092f}, 0.07f, kChest));
  m.Add(Ellipsoid({0, 1.33f, 0.012f}, {0.145f, 0.07f, 0.078f}, 0.04f, kChest));
  for (float sx : {-1.0f, 1.0f}) m.Add(Sphere({0.056f * sx, 1.235f, -0.066f}, 0.056f, 0.035f, kChest));
  m.Add(Capsule({-0.16f, 1.378f, 0.012f}, {0.16f, 1.378f, 0.012f}, 0.048f, 0.048f, 0.05f, kChest));
  m.Add(Ellipsoid({0, 1.395f, 0.03f}, {0.11f, 0.04f, 0.05f}, 0.05f, kChest));
  m.Add(Capsule({0, 1.36f, 0.012f}, {0, 1.52f, 0.0f}, 0.05f, 0.045f, 0.04f, kNeck));
  // Arms.
  for (int s = 0; s < 2; ++s) {
    const int ua = s == 0 ? kUpperArmL : kUpperArmR;
    Vec3 shoulder = j[ua].pos, elbow = j[ua + 1].pos, wrist = j[ua + 2].pos, tip = j[ua + 2].segB;
    Vec3 handDir = Normalize(tip - wrist);
    m.Add(Sphere(shoulder + Vec3{0, -0.01f, 0}, 0.05f, 0.03f, ua));
    m.Add(Capsule(shoulder, elbow, 0.045f, 0.033f, 0.02f, ua));
    m.Add(Capsule(elbow, wrist, 0.034f, 0.024f, 0.015f, ua + 1));
    Vec3 palm = wrist + handDir * 0.05f;
    m.Add(Squashed(Capsule(wrist + handDir * 0.01f, palm + handDir * 0.03f, 0.03f, 0.03f, 0.015f, ua + 2),
                   {0.6f, 1, 1}));
    m.Add(Squashed(Capsule(palm + handDir * 0.03f, tip - handDir * 0.02f, 0.028f, 0.02f, 0.012f, ua + 2),
                   {0.6f, 1, 1}));
    Vec3 thumbBase = wrist + handDir * 0.025f + Vec3{0, 0, -0.018f};
    m.Add(Capsule(thumbBase, thumbBase + handDir * 0.05f + Vec3{0, 0, -0.012f}, 0.012f, 0.009f, 0.012f, ua + 2));
  }
  // Legs.
  for (int s = 0; s < 2; ++s) {
    const float sx = s == 0 ? -1.0f : 1.0f;
    const int ul = s == 0 ? kUpperLegL : kUpperLegR;
    Vec3 hip = j[ul].pos, knee = j[ul + 1].pos, ankle = j[ul + 2].pos;
    m.Add(Capsule(hip, knee, 0.084f, 0.052f, 0.03f, ul));
    m.Add(Ellipsoid({0.118f * sx, 0.835f, 0.0f}, {0.058f, 0.09f, 0.072f}, 0.05f, ul));
    m.Add(Sphere(knee + Vec3{0, 0, -0.006f}, 0.047f, 0.04f, ul + 1));
    m.Add(Capsule(knee, ankle, 0.049f, 0.031f, 0.02f, ul + 1));
    m.Add(Ellipsoid({0.087f * sx, 0.35f, 0.018f}, {0.044f, 0.095f, 0.045f}, 0.03f, ul + 1));
    m.Add(Sphere(ankle, 0.033f, 0.02f, ul + 2));
    m.Add(Squashed(Capsule({0.085f * sx, 0.036f, 0.04f}, {0.085f * sx, 0.03f, -0.118f}, 0.037f, 0.03f, 0.02f, ul + 2),
                   {1, 0.95f, 1}));
    m.Add(Capsule(ankle, {0.085f * sx, 0.04f, -0.08f}, 0.03f, 0.025f, 0.025f, ul + 2));
  }
  return m;
}

int SideOf(int joint) { return Joints()[joint].side; }

bool IsArm(int joint) { return joint >= kUpperArmL && joint <= kHandR; }
bool IsLeg(int joint) { return joint >= kUpperLegL; }

float JointWeight(const SkinWeights& w, int joint) {
  float total = 0;
  for (int i = 0; i < 4; ++i)
    if (w.joint[i] == joint) total += w.weight[i];
  return total;
}

}  // namespace

const SdfModel& BodyModel() {
  static const SdfModel model = BuildBodyModel();
  return model;
}

void SkinToBody(Soup& s) {
  const SdfModel& body = BodyModel();
  s.skin.resize(s.pos.size());
  for (size_t i = 0; i < s.pos.size(); ++i) s.skin[i] = BlendWeights(s.pos[i], body.Dominant(s.pos[i]));
}

std::array<Vec2, 3> CylinderUV(const Soup& s, const Soup::Tri& t, Vec3 a, Vec3 b, Vec3 front, const float rect[4]) {
  Vec3 axis = Normalize(b - a);
  Vec3 f = Normalize(front - axis * Dot(front, axis));
  Vec3 side = Cross(axis, f);
  float len = Length(b - a);
  std::array<Vec2, 3> uv;
  float u0 = 0;
  for (int c = 0; c < 3; ++c) {
    Vec3 p = s.pos[t.v[c]] - a;
    float along = Dot(p, axis) / len;
    // u = 0.5 at the front, the seam at the back.
    float u = std::atan2(Dot(p, side), Dot(p, f)) / (2 * kPi) + 0.5f;
    if (c == 0) u0 = u;
    else if (u - u0 > 0.5f) u -= 1.0f;
    else if (u0 - u > 0.5f) u += 1.0f;
    uv[c] = {Lerp(rect[0], rect[2], u), Lerp(rect[1], rect[3], Clamp01(along))};
  }
  return uv;
}

Files MakeMannequin() {
  const SdfModel& body = BodyModel();
  const std::vector<Joint>& js = Joints();
  Field f = [&](Vec3 p) { return body.Eval(p); };
  Soup s = SurfaceNets(f, {-0.56f, -0.03f, -0.24f}, {0.56f, 1.6f, 0.2f}, 0.015f);
  for (Vec3& p : s.pos)
    if (p.y < 0.002f) p.y = 0;  // the soles stand exactly on the floor

  std::vector<int> dominant(s.size());
  for (size_t i = 0; i < s.size(); ++i) dominant[i] = body.Dominant(s.pos[i]);
  s.skin.resize(s.size());
  for (size_t i = 0; i < s.size(); ++i) s.skin[i] = BlendWeights(s.pos[i], dominant[i]);

  // Blend shapes. Index 0 is "Feets" (the game looks it up by that name).
  Target& feets = s.TargetNamed("Feets");
  float lowest = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    int side = s.pos[i].x < 0 ? -1 : 1;
    float w = JointWeight(s.skin[i], side < 0 ? kFootL : kFootR);
    if (w <= 0) continue;
    Vec3 q = FeetPose(s.pos[i], side, w);
    feets.dpos[i] = q - s.pos[i];
    lowest = std::min(lowest, q.y);
  }
  auto slim = [&](const std::string& name, auto amount) {
    Target& t = s.TargetNamed(name);
    for (size_t i = 0; i < s.size(); ++i) {
      float a = amount(s.pos[i], s.skin[i]);
      if (a > 0) t.dpos[i] = s.nrm[i] * (-a);
    }
  };
  auto limbShare = [&](const SkinWeights& w, bool arms) {
    float total = 0;
    for (int k = 0; k < 4; ++k)
      if (arms ? IsArm(w.joint[k]) : IsLeg(w.joint[k])) total += w.weight[k];
    return total;
  };
  slim("SlimTorso", [&](Vec3 p, const SkinWeights& w) {
    return 0.015f * Smoothstep(0.92f, 1.0f, p.y) * (1 - Smoothstep(1.36f, 1.42f, p.y)) * (1 - limbShare(w, true));
  });
  slim("SlimHips", [&](Vec3 p, const SkinWeights& w) {
    return 0.015f * Smoothstep(0.66f, 0.76f, p.y) * (1 - Smoothstep(1.0f, 1.08f, p.y)) * (1 - limbShare(w, true));
  });
  slim("SlimLegs", [&](Vec3 p, const SkinWeights& w) {
    return 0.012f * Smoothstep(0.1f, 0.16f, p.y) * (1 - Smoothstep(0.8f, 0.9f, p.y)) * limbShare(w, false);
  });
  // Shapes that follow one garment pull. The waistband of a skirt cinches the waist as it comes
  // up into place (a body shape driven by the adjust progress, 100 = in place) and higher up when
  // pulled too far; the front carries most of it.
  auto front = [](Vec3 p) { return 0.35f + 0.65f * Smoothstep(0.02f, -0.06f, p.z); };
  slim("WaistIn", [&](Vec3 p, const SkinWeights& w) {
    return 0.006f * Smoothstep(0.93f, 0.97f, p.y) * (1 - Smoothstep(1.02f, 1.07f, p.y)) * front(p) * (1 - limbShare(w, true));
  });
  slim("WaistInHigh", [&](Vec3 p, const SkinWeights& w) {
    return 0.006f * Smoothstep(1.02f, 1.06f, p.y) * (1 - Smoothstep(1.11f, 1.16f, p.y)) * front(p) * (1 - limbShare(w, true));
  });
  // A skirt made too small: the skin under it is squeezed in and the thighs below its hem bulge.
  {
    Target& t = s.TargetNamed("BulgeThighs");
    for (size_t i = 0; i < s.size(); ++i) {
      const Vec3 p = s.pos[i];
      const float leg = limbShare(s.skin[i], false);
      const float squeeze = 0.013f * Smoothstep(0.64f, 0.7f, p.y) * (1 - Smoothstep(0.96f, 1.02f, p.y)) * (1 - limbShare(s.skin[i], true));
      const float bulge = 0.009f * leg * Smoothstep(0.44f, 0.54f, p.y) * (1 - Smoothstep(0.58f, 0.64f, p.y));
      const float a = bulge - squeeze;
      if (a != 0) t.dpos[i] = s.nrm[i] * a;
    }
  }
  ComputeTargetNormals(s);

  // Charts: torso, each arm, each leg; slot 0 above the waist and the arms, slot 1 below.
  static const float kTorso[4] = {0.0f, 0.0f, 0.5f, 1.0f};
  static const float kLegL[4] = {0.5f, 0.0f, 0.75f, 0.62f}, kLegR[4] = {0.75f, 0.0f, 1.0f, 0.62f};
  static const float kArmL[4] = {0.5f, 0.64f, 0.75f, 1.0f}, kArmR[4] = {0.75f, 0.64f, 1.0f, 1.0f};
  std::vector<std::array<Vec2, 3>> corner(s.tris.size());
  for (size_t ti = 0; ti < s.tris.size(); ++ti) {
    Soup::Tri& t = s.tris[ti];
    int d = dominant[t.v[0]];
    if (dominant[t.v[1]] == dominant[t.v[2]]) d = dominant[t.v[1]];
    Vec3 centroid = (s.pos[t.v[0]] + s.pos[t.v[1]] + s.pos[t.v[2]]) / 3.0f;
    if (IsArm(d)) {
      int ua = SideOf(d) < 0 ? kUpperArmL : kUpperArmR;
      corner[ti] = CylinderUV(s, t, js[ua].pos, js[ua + 2].segB, {0, 0, -1}, SideOf(d) < 0 ? kArmL : kArmR);
      t.slot = 0;
    } else if (IsLeg(d)) {
      int ul = SideOf(d) < 0 ? kUpperLegL : kUpperLegR;
      corner[ti] = CylinderUV(s, t, js[ul].pos + Vec3{0, 0.02f, 0}, Vec3{js[ul].pos.x, 0, 0}, {0, 0, -1},
                              SideOf(d) < 0 ? kLegL : kLegR);
      t.slot = 1;
    } else {
      corner[ti] = CylinderUV(s, t, {0, 0.78f, 0}, {0, 1.53f, 0}, {0, 0, -1}, kTorso);
      t.slot = centroid.y >= 1.0f ? 0 : 1;
    }
  }
  SplitByCornerUV(s, corner);

  MeshData m = Finalize("Body", s, {{"SkinUpper", {0.96f, 0.80f, 0.69f, 1}}, {"SkinLower", {0.96f, 0.80f, 0.69f, 1}}});
  m.numbers["feetsDrop"] = -lowest;
  return {{"mannequin.glb", std::move(m)}};
}

}  // namespace contentgen
