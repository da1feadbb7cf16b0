// Accessories, skinned rigidly to one joint each. The shoes are heels modelled around the feet in
// the body's "Feets" pose: worn with that shape at 100 and the character raised by the
// "extraOffsetY" number of the mesh extras, their soles stand on the floor. The bag hangs from the
// right hand; the hat, the beret and the earrings fit every head (one skull layout); the necklace
// lies on the body around the neck, dipping at the front.
#include <array>
#include <cmath>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Skeleton.h"

namespace contentgen {

namespace {

std::array<Vec2, 3> BoxUV(const Soup& s, const Soup::Tri& t, Vec3 c, float size) {
  std::array<Vec2, 3> uv;
  for (int k = 0; k < 3; ++k) {
    Vec3 p = s.pos[t.v[k]] - c;
    uv[k] = {0.5f + p.x / size, 0.5f + (p.y + p.z * 0.5f) / size};
  }
  return uv;
}

void FinishSdfPart(Soup& s, int joint, Vec3 centre, float size) {
  s.skin.assign(s.size(), Rigid(joint));
  std::vector<std::array<Vec2, 3>> uv(s.tris.size());
  for (size_t i = 0; i < s.tris.size(); ++i) uv[i] = BoxUV(s, s.tris[i], centre, size);
  SplitByCornerUV(s, uv);
}

MeshData Shoes(float* extraOffsetY) {
  const SdfModel& body = BodyModel();
  Soup all;
  float lowest = 0;
  for (int side : {-1, 1}) {
    const int foot = side < 0 ? kFootL : kFootR;
    const Joint& j = Joints()[foot];
    SdfModel footOnly = body.Subset([foot](int t) { return t == foot; });
    footOnly.floorY = -1e9f;
    const float angle = Radians(kFeetAngleDeg);
    // The pointed foot, as a field: the flat foot seen through the inverse pose.
    Field pointed = [&](Vec3 p) { return footOnly.Eval(RotateAbout(p, j.pos, {1, 0, 0}, angle)); };
    // Lowest point of the pointed foot: where the sole touches the floor.
    float toeY = 1e9f;
    for (float z = -0.2f; z <= 0.1f; z += 0.002f)
      for (float y = -0.15f; y <= 0.1f; y += 0.002f)
        if (pointed({j.pos.x, y, z}) < 0) toeY = std::min(toeY, y);
    const float sole = 0.008f;
    const float ground = toeY - sole;
    lowest = std::min(lowest, ground);
    Vec3 heelPos = RotateAbout({j.pos.x, 0.02f, 0.05f}, j.pos, {1, 0, 0}, -angle);
    Field shoe = [&, ground, heelPos](Vec3 p) {
      // Shell of the foot up to the ankle, a sole, and a heel down to the floor.
      float shell = pointed(p) - 0.005f;
      float below = p.y - (j.pos.y - 0.03f);
      float upper = std::max(shell, below);
      float heel = SegmentDistance(p, heelPos + Vec3{0, -0.01f, 0.005f}, {heelPos.x, ground + 0.004f, heelPos.z + 0.012f}) -
                   Lerp(0.012f, 0.006f, Clamp01((heelPos.y - p.y) / std::max(0.01f, heelPos.y - ground)));
      float d = std::min(upper, heel);
      return std::max(d, ground - p.y);
    };
    Soup s = SurfaceNets(shoe, {j.pos.x - 0.06f, ground - 0.01f, -0.2f}, {j.pos.x + 0.06f, j.pos.y + 0.02f, 0.12f}, 0.006f);
    for (Soup::Tri& t : s.tris) {
      float y = (s.pos[t.v[0]].y + s.pos[t.v[1]].y + s.pos[t.v[2]].y) / 3;
      t.slot = y < ground + 0.003f ? 1 : 0;
    }
    FinishSdfPart(s, foot, j.pos, 0.3f);
    all.Append(s);
  }
  *extraOffsetY = -lowest;
  return Finalize("Shoes", all, {{"Shoes", {0.75f, 0.1f, 0.2f, 1}, false, 0.1f, 0.35f}, {"Sole", {0.1f, 0.08f, 0.08f, 1}}});
}

MeshData Bag() {
  const Joint& hand = Joints()[kHandR];
  Vec3 grip = Lerp(hand.segA, hand.segB, 0.45f);
  Vec3 bagC = grip + Vec3{0.02f, -0.16f, 0};
  SdfModel m;
  m.Add(RoundBox(bagC, {0.035f, 0.075f, 0.11f}, 0.02f, 0, 0));
  // The handle loops around the hand in the plane of the bag.
  m.Add(Torus(grip + Vec3{0.01f, -0.02f, 0}, {1, 0, 0}, 0.065f, 0.006f, 0.0f, 1));
  m.Add(Carve(RoundBox(bagC + Vec3{0, -0.1f, 0}, {0.2f, 0.11f, 0.2f}, 0.0f, 0, 0)));  // the handle's lower half
  Field f = [&](Vec3 p) {
    float box = m.prims()[0].Eval(p);
    float handle = std::max(m.prims()[1].Eval(p), -(p.y - (bagC.y + 0.07f)));
    return std::min(box, handle);
  };
  Soup s = SurfaceNets(f, bagC - Vec3{0.08f, 0.11f, 0.15f}, bagC + Vec3{0.08f, 0.2f, 0.15f}, 0.0055f);
  for (Soup::Tri& t : s.tris) {
    Vec3 c = (s.pos[t.v[0]] + s.pos[t.v[1]] + s.pos[t.v[2]]) / 3;
    t.slot = c.y > bagC.y + 0.076f ? 1 : 0;
  }
  FinishSdfPart(s, kHandR, bagC, 0.35f);
  return Finalize("Bag", s, {{"Bag", {0.55f, 0.3f, 0.18f, 1}}, {"BagHandle", {0.35f, 0.18f, 0.1f, 1}}});
}

Soup Lathe(const std::vector<Vec2>& profile, Vec3 base, int segments) {
  Soup s;
  const int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * (i % segments) / segments;
      s.AddVertex(base + Vec3{profile[j].x * std::sin(a), profile[j].y, -profile[j].x * std::cos(a)}, {0, 1, 0},
                  {static_cast<float>(i) / segments, static_cast<float>(j) / (rows - 1)});
    }
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i < segments; ++i) {
      uint32_t a = j * (segments + 1) + i, b = a + 1, c = a + segments + 1, d = c + 1;
      s.AddTriangle(a, b, c, 0);
      s.AddTriangle(b, d, c, 0);
    }
  ComputeNormals(s);
  return s;
}

MeshData Hat() {
  const Vec3 base{0, 1.655f, 0.01f};
  // Profile from the crown's top down to the band, then out along the brim and back under it.
  std::vector<Vec2> crown;
  for (int k = 0; k <= 8; ++k) {
    float a = kPi * 0.5f * k / 8;
    crown.push_back({0.098f * std::sin(a), 0.085f * std::cos(a) + 0.005f});
  }
  crown.push_back({0.1f, 0.0f});
  std::vector<Vec2> brim{{0.1f, 0.0f}, {0.16f, -0.012f}, {0.215f, -0.03f}, {0.222f, -0.036f}, {0.21f, -0.036f},
                         {0.155f, -0.02f}, {0.1f, -0.008f}};
  Soup s = Lathe(crown, base, 48);
  Soup b = Lathe(brim, base, 48);
  s.Append(b);
  std::vector<Vec2> band{{0.1005f, 0.026f}, {0.104f, 0.02f}, {0.104f, 0.004f}, {0.1005f, 0.0f}};
  Soup bd = Lathe(band, base, 48);
  bd.SetSlot(1);
  s.Append(bd);
  ComputeNormals(s);
  s.skin.assign(s.size(), Rigid(kHead));
  return Finalize("Hat", s, {{"Hat", {0.92f, 0.85f, 0.65f, 1}, true}, {"HatBand", {0.2f, 0.2f, 0.25f, 1}}});
}

MeshData Earrings() {
  SdfModel m;
  for (float sx : {-1.0f, 1.0f}) {
    Vec3 lobe{0.081f * sx, 1.57f, 0.008f};
    m.Add(Torus(lobe + Vec3{0, -0.008f, 0}, {1, 0, 0}, 0.007f, 0.0014f, 0, 0));
    m.Add(Sphere(lobe + Vec3{0, -0.022f, 0}, 0.0055f, 0.0f, 1));
  }
  Field f = [&](Vec3 p) { return m.Eval(p); };
  Soup s = SurfaceNets(f, {-0.1f, 1.53f, -0.02f}, {0.1f, 1.58f, 0.03f}, 0.0011f);
  for (Soup::Tri& t : s.tris) t.slot = m.Dominant(s.pos[t.v[0]]) == 1 ? 1 : 0;
  FinishSdfPart(s, kHead, {0, 1.56f, 0}, 0.2f);
  return Finalize("Earrings", s, {{"Gold", {0.95f, 0.78f, 0.3f, 1}, false, 1.0f, 0.3f}, {"Gem", {0.3f, 0.75f, 0.85f, 1}, false, 0.0f, 0.1f}});
}

// A felt beret tilted over the left ear, with a band round its base and a stalk on top.
MeshData Beret() {
  const Vec3 base{0, 1.668f, 0.012f};
  std::vector<Vec2> felt;
  const Vec2 keys[] = {{0.0f, 0.062f},   {0.03f, 0.061f}, {0.07f, 0.056f}, {0.105f, 0.045f}, {0.126f, 0.03f},
                       {0.128f, 0.018f}, {0.118f, 0.01f}, {0.104f, 0.006f}, {0.094f, 0.004f}};
  for (Vec2 k : keys) felt.push_back(k);
  Soup s = Lathe(felt, base, 48);
  std::vector<Vec2> band{{0.0945f, 0.008f}, {0.097f, 0.005f}, {0.097f, -0.004f}, {0.094f, -0.006f}};
  Soup b = Lathe(band, base, 48);
  b.SetSlot(1);
  s.Append(b);
  std::vector<Vec2> stalk{{0.0f, 0.078f}, {0.006f, 0.077f}, {0.007f, 0.07f}, {0.008f, 0.06f}};
  Soup t = Lathe(stalk, base, 12);
  s.Append(t);
  // Tilted towards the character's left (-x) and a little back.
  for (Vec3& p : s.pos) p = RotateAbout(RotateAbout(p, base, {0, 0, 1}, Radians(11)), base, {1, 0, 0}, Radians(-6));
  ComputeNormals(s);
  s.skin.assign(s.size(), Rigid(kHead));
  return Finalize("Beret", s, {{"Felt", {0.8f, 0.15f, 0.2f, 1}, true}, {"BeretBand", {0.15f, 0.15f, 0.18f, 1}}});
}

// A closed tube of radius r through `points` (a smooth loop through them, `perPoint` rings per
// point, `sides` vertices a ring).
Soup ClosedTube(const std::vector<Vec3>& points, float r, int perPoint, int sides, int slot) {
  const int n = static_cast<int>(points.size());
  const auto at = [&](int i) { return points[static_cast<size_t>((i % n + n) % n)]; };
  // Catmull-Rom through the points.
  const auto curve = [&](float u) {
    const int i = static_cast<int>(std::floor(u));
    const float t = u - static_cast<float>(i);
    const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (t * t) + (p1 * 3 - p0 - p2 * 3 + p3) * (t * t * t)) * 0.5f;
  };
  Soup s;
  const int rings = n * perPoint;
  for (int k = 0; k < rings; ++k) {
    const float u = static_cast<float>(k) / static_cast<float>(perPoint);
    const Vec3 c = curve(u);
    const Vec3 tangent = Normalize(curve(u + 0.01f) - curve(u - 0.01f));
    const Vec3 side = Normalize(Cross(tangent, {0, 1, 0}));
    const Vec3 up = Cross(side, tangent);
    for (int j = 0; j < sides; ++j) {
      const float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(sides);
      const Vec3 nrm = side * std::cos(a) + up * std::sin(a);
      s.AddVertex(c + nrm * r, nrm, {static_cast<float>(j) / sides, u / n});
    }
  }
  for (int k = 0; k < rings; ++k)
    for (int j = 0; j < sides; ++j) {
      const auto v = [&](int kk, int jj) { return static_cast<uint32_t>((kk % rings) * sides + jj % sides); };
      s.AddTriangle(v(k, j), v(k + 1, j), v(k, j + 1), slot);
      s.AddTriangle(v(k + 1, j), v(k + 1, j + 1), v(k, j + 1), slot);
    }
  return s;
}

// A chain lying on the skin around the neck, lower at the front, with a drop pendant there.
MeshData Necklace() {
  const SdfModel& body = BodyModel();
  Field skin = [&](Vec3 p) { return body.Eval(p); };
  const int links = 32;
  std::vector<Vec3> chain;
  for (int i = 0; i < links; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / links;  // 0 at the front (-z)
    const float front = 0.5f + 0.5f * std::cos(a);
    const Vec3 out{std::sin(a), 0, -std::cos(a)};
    const Vec3 axis{0, 1.445f - 0.075f * front * front, 0.01f};
    const float t = OuterHit(skin, axis, out, 0.0045f, 0.3f);
    chain.push_back(axis + out * t);
  }
  Soup s = ClosedTube(chain, 0.0028f, 3, 8, 0);
  // The drop hangs from the front of the chain on a short stem.
  const Vec3 clasp = chain[0];
  const Vec3 drop = PushOut(skin, clasp + Vec3{0, -0.026f, -0.004f}, 0.009f);
  SdfModel m;
  m.Add(Capsule(clasp + Vec3{0, -0.002f, 0}, drop + Vec3{0, 0.006f, 0}, 0.0016f, 0.0016f, 0.0f, 0));
  m.Add(Squashed(Sphere(drop, 0.011f, 0.0f, 1), {0.8f, 1.15f, 0.55f}));
  Field f = [&](Vec3 p) { return m.Eval(p); };
  Soup pendant = SurfaceNets(f, drop - Vec3{0.012f, 0.016f, 0.01f}, clasp + Vec3{0.012f, 0.002f, 0.01f}, 0.0009f);
  for (Soup::Tri& t : pendant.tris) t.slot = m.Dominant(pendant.pos[t.v[0]]) == 1 ? 1 : 0;
  s.Append(pendant);
  FinishSdfPart(s, kChest, {0, 1.4f, 0}, 0.25f);
  return Finalize("Necklace", s, {{"Chain", {0.95f, 0.78f, 0.3f, 1}, false, 1.0f, 0.3f}, {"Pendant", {0.3f, 0.75f, 0.85f, 1}, false, 0.0f, 0.1f}});
}

}  // namespace

Files MakeAccessories() {
  Files out;
  out.emplace_back("bag.glb", Bag());
  float lift = 0;
  MeshData shoes = Shoes(&lift);
  shoes.numbers["extraOffsetY"] = lift;
  out.emplace_back("shoes.glb", std::move(shoes));
  out.emplace_back("hat.glb", Hat());
  out.emplace_back("earrings.glb", Earrings());
  out.emplace_back("beret.glb", Beret());
  out.emplace_back("necklace.glb", Necklace());
  return out;
}

}  // namespace contentgen
