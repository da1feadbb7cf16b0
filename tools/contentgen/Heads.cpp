// Heads, hair and eyes. Every avatar shares one skull layout (eyes and ears at the same places),
// so the shared eyes, the hat and the earrings fit every head; faces and hair styles differ.
// All are skinned to the skeleton: skull, face, hair and eyes rigidly to "Head", the neck part of
// the head blended between "Neck" and "Head" like the body's neck.
//
// Head primitives (material slots): 0 "Skin" (with the eyelids), 1 "Lips", 2 "EyeWhite",
// 3 "Eyebrows", 4 "Mouth" (the inside, hidden behind the skin until the mouth opens).
// Head blend shapes: see kHeadShapes (index 0 blinks both eyes; index 9 is the end-pose face).
#include <array>
#include <cmath>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Skeleton.h"

namespace contentgen {

namespace {

// The order must match the enum below, which indexes this array. It also becomes the order of the
// morph targets, because each moving part registers all the names in turn before it sets any
// offsets.
const char* const kHeadShapes[] = {"Blink", "Smile", "Surprise", "Anger", "Sad", "MouthOpen",
                                   "WinkL", "WinkR", "Kiss", "PoseFace", "HappyEyes"};
enum { kBlink, kSmile, kSurprise, kAnger, kSad, kMouthOpen, kWinkL, kWinkR, kKiss, kPoseFace, kHappyEyes, kShapeCount };

// The layers around the eye are multiples of this radius: iris 1.004, pupil 1.008, eyelid 1.12 and
// socket 1.25. Keep that order when changing one, or a layer sinks into its neighbour.
constexpr float kEyeRadius = 0.0165f;
// Entry 0 lies on the -x side, and Head gives it the left wink.
const Vec3 kEyeCentre[2] = {{-0.033f, 1.598f, -0.066f}, {0.033f, 1.598f, -0.066f}};
constexpr float kMouthY = 1.522f, kMouthHalfWidth = 0.021f;

// What sets one head apart from another. `jaw` is the half width of the chin, `cheek` and `nose`
// are sphere radii, `lips` is the lower lip's radius at the middle, `browArch` is how far the
// brow's middle rises and `browThick` is its height at the inner end.
struct Face {
  float jaw, cheek, nose, lips, browArch, browThick;
  std::array<float, 4> skin, lipColor, brow, hair;
};

// Indexed by avatar number; Head and Hair read the same entry, which holds both skin and hair
// colours.
const Face kFaces[3] = {
    {0.05f, 0.03f, 0.011f, 0.0042f, 0.004f, 0.0035f, {0.96f, 0.8f, 0.69f, 1}, {0.8f, 0.35f, 0.4f, 1}, {0.3f, 0.2f, 0.12f, 1}, {0.38f, 0.24f, 0.14f, 1}},
    {0.046f, 0.027f, 0.009f, 0.005f, 0.007f, 0.0026f, {0.87f, 0.66f, 0.5f, 1}, {0.72f, 0.25f, 0.3f, 1}, {0.08f, 0.06f, 0.05f, 1}, {0.1f, 0.08f, 0.07f, 1}},
    {0.053f, 0.032f, 0.012f, 0.0045f, 0.002f, 0.0044f, {0.99f, 0.86f, 0.78f, 1}, {0.86f, 0.42f, 0.45f, 1}, {0.55f, 0.4f, 0.2f, 1}, {0.93f, 0.78f, 0.45f, 1}},
};

// The tag of the primitive that governs a vertex decides its skin weights in Head.
enum { kTagHead = 0, kTagNeck = 1 };

// The skull, eyes and ears use fixed numbers so that shared parts fit every head; only jaw, cheek
// and nose sizes come from the face.
SdfModel HeadModel(const Face& f) {
  SdfModel m;
  m.floorY = 1.43f;
  m.Add(Ellipsoid({0, 1.605f, 0.005f}, {0.078f, 0.095f, 0.1f}, 0, kTagHead));
  m.Add(Ellipsoid({0, 1.56f, -0.035f}, {0.062f, 0.075f, 0.06f}, 0.03f, kTagHead));
  m.Add(Ellipsoid({0, 1.515f, -0.035f}, {f.jaw, 0.045f, 0.055f}, 0.03f, kTagHead));
  for (float sx : {-1.0f, 1.0f}) m.Add(Sphere({0.04f * sx, 1.56f, -0.052f}, f.cheek, 0.025f, kTagHead));
  m.Add(Capsule({0, 1.598f, -0.09f}, {0, 1.562f, -0.104f}, 0.006f, 0.009f, 0.012f, kTagHead));
  m.Add(Sphere({0, 1.558f, -0.101f}, f.nose, 0.01f, kTagHead));
  for (float sx : {-1.0f, 1.0f}) m.Add(Ellipsoid({0.077f * sx, 1.59f, 0.005f}, {0.01f, 0.025f, 0.016f}, 0.01f, kTagHead));
  m.Add(Capsule({0, 1.42f, 0.012f}, {0, 1.55f, 0.0f}, 0.0495f, 0.047f, 0.03f, kTagNeck));
  // The sockets are wider than the eyeballs, about 0.0206 against 0.0165, which leaves room for
  // the eyelid shell at about 0.0185.
  for (const Vec3& c : kEyeCentre) m.Add(Carve(Sphere(c, kEyeRadius * 1.25f, 0.006f, kTagHead)));
  return m;
}

// A point on the skin in front of (x, y): the outermost surface along -z.
Vec3 OnSkin(const Field& skin, float x, float y, float lift) {
  // The ray starts inside the head and runs straight towards -z, so x and y come back unchanged
  // and only the depth is found. A hit at distance 0.1 gives z = -0.08.
  Vec3 o{x, y, 0.02f};
  float t = OuterHit(skin, o, {0, 0, -1}, lift, 0.2f);
  return o + Vec3{0, 0, -t};
}

// A tube along a polyline with radius per point (lips).
Soup Tube(const std::vector<Vec3>& path, const std::vector<float>& radius, int sides) {
  Soup s;
  const int n = static_cast<int>(path.size());
  for (int k = 0; k < n; ++k) {
    // The tangent spans both neighbours; at the ends the index is clamped and the span is
    // one-sided. The path needs at least two points and must not run along z, where the cross
    // product below would vanish.
    Vec3 t = Normalize(path[std::min(k + 1, n - 1)] - path[std::max(k - 1, 0)]);
    Vec3 a = Normalize(Cross(t, Vec3{0, 0, 1}));
    Vec3 b = Cross(a, t);
    // Each ring has sides + 1 vertices. The last repeats the first one's position, through i %
    // sides, but carries v = 1 so the texture does not run backwards across the seam. Head counts
    // on this when it divides a lip vertex index by 9.
    for (int i = 0; i <= sides; ++i) {
      float ang = 2 * kPi * (i % sides) / sides;
      Vec3 d = a * std::cos(ang) + b * std::sin(ang);
      s.AddVertex(path[k] + d * radius[k], d, {static_cast<float>(k) / (n - 1), static_cast<float>(i) / sides});
    }
  }
  for (int k = 0; k + 1 < n; ++k)
    for (int i = 0; i < sides; ++i) {
      uint32_t a = k * (sides + 1) + i, b = a + 1, c = a + sides + 1, d = c + 1;
      s.AddTriangle(a, c, b, 0);
      s.AddTriangle(b, c, d, 0);
    }
  return s;
}

// Part of a sphere about `c`: azimuth a in [a0, a1] around +y (0 = towards -z), elevation in
// [e0, e1]; outward faces.
Vec3 SpherePoint(Vec3 c, float r, float a, float e) {
  return c + Vec3{std::sin(a) * std::cos(e), std::sin(e), -std::cos(a) * std::cos(e)} * r;
}

// Vertices go row by row from e0 upwards, na + 1 to a row. The eyelid shapes in Head recover row
// and column from the vertex index, so this order must stay.
Soup SpherePatch(Vec3 c, float r, float a0, float a1, float e0, float e1, int na, int ne) {
  Soup s;
  for (int j = 0; j <= ne; ++j)
    for (int i = 0; i <= na; ++i) {
      float a = Lerp(a0, a1, static_cast<float>(i) / na), e = Lerp(e0, e1, static_cast<float>(j) / ne);
      Vec3 p = SpherePoint(c, r, a, e);
      s.AddVertex(p, Normalize(p - c), {static_cast<float>(i) / na, static_cast<float>(j) / ne});
    }
  for (int j = 0; j < ne; ++j)
    for (int i = 0; i < na; ++i) {
      uint32_t a = j * (na + 1) + i, b = a + 1, cc = a + na + 1, d = cc + 1;
      s.AddTriangle(a, b, cc, 0);
      s.AddTriangle(b, d, cc, 0);
    }
  // Keep the faces outward whatever the parameter order.
  const Soup::Tri& t = s.tris[s.tris.size() / 2];
  // All triangles are wound alike, so testing one against the direction from the centre decides
  // for the whole patch. The middle one is taken because rows near a pole are very thin.
  Vec3 n = Cross(s.pos[t.v[1]] - s.pos[t.v[0]], s.pos[t.v[2]] - s.pos[t.v[0]]);
  if (Dot(n, s.pos[t.v[0]] - c) < 0) s.Flip();
  return s;
}

// Wraps the whole texture once around the vertical axis, with v running from the neck at 1.43 up
// to the crown at 1.72.
std::array<Vec2, 3> HeadUV(const Soup& s, const Soup::Tri& t) {
  static const float kRect[4] = {0, 0, 1, 1};
  return CylinderUV(s, t, {0, 1.43f, 0}, {0, 1.72f, 0}, {0, 0, -1}, kRect);
}

// `delta` returns an offset from the rest position, not a new position, and it is added to what
// the target already holds.
void SetShape(Soup& s, int shape, size_t from, const std::function<Vec3(Vec3 p, size_t i)>& delta) {
  Target& t = s.TargetNamed(kHeadShapes[shape]);
  for (size_t i = from; i < s.size(); ++i) t.dpos[i] += delta(s.pos[i], i);
}

// Builds the skin first, then appends lids, lips, eye whites, brows and mouth, each with its slot,
// weights and shapes already set. The skin field stays alive throughout because lips, brows and
// mouth are projected onto it.
MeshData Head(int index) {
  const Face& f = kFaces[index];
  SdfModel model = HeadModel(f);
  Field skin = [&](Vec3 p) { return model.Eval(p); };
  Soup s = SurfaceNets(skin, {-0.11f, 1.40f, -0.14f}, {0.11f, 1.73f, 0.13f}, 0.0062f);
  s.skin.resize(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    s.skin[i] = model.Dominant(s.pos[i]) == kTagNeck ? BlendWeights(s.pos[i], kNeck) : Rigid(kHead);
  // Registers every shape up front in enum order, as the calls below set them in a different order
  // and skip some.
  for (int k = 0; k < kShapeCount; ++k) s.TargetNamed(kHeadShapes[k]);
  {
    // All corner uvs are collected before the split, since HeadUV reads the very soup that the
    // split rewrites.
    std::vector<std::array<Vec2, 3>> uv(s.tris.size());
    for (size_t i = 0; i < s.tris.size(); ++i) uv[i] = HeadUV(s, s.tris[i]);
    SplitByCornerUV(s, uv);
  }
  // Cheeks rise with a smile; the chin drops when the mouth opens.
  auto cheeks = [](Vec3 p, float amount) {
    float w = 0;
    // Takes the larger of the two cheeks' weights instead of their sum, so no point can be moved
    // twice.
    for (float sx : {-1.0f, 1.0f}) w = std::max(w, Falloff(Length(p - Vec3{0.036f * sx, 1.548f, -0.075f}), 0.022f));
    return Vec3{0, 0.003f, -0.0015f} * (w * amount);
  };
  auto chin = [](Vec3 p, float amount) {
    // The cut at z -0.04 keeps the pull on the front of the face. At the centre of the chin
    // MouthOpen lowers the skin by 0.007 and Surprise by 0.0042.
    float w = Falloff(Length(p - Vec3{0, 1.49f, -0.08f}), 0.045f) * (p.z < -0.04f ? 1.0f : 0.0f);
    return Vec3{0, -0.007f, 0.001f} * (w * amount);
  };
  SetShape(s, kSmile, 0, [&](Vec3 p, size_t) { return cheeks(p, 1); });
  SetShape(s, kHappyEyes, 0, [&](Vec3 p, size_t) { return cheeks(p, 1.3f); });
  SetShape(s, kPoseFace, 0, [&](Vec3 p, size_t) { return cheeks(p, 0.7f); });
  SetShape(s, kMouthOpen, 0, [&](Vec3 p, size_t) { return chin(p, 1); });
  SetShape(s, kSurprise, 0, [&](Vec3 p, size_t) { return chin(p, 0.6f); });

  // Eyelids: shells over the eyeballs, folded up when open.
  const float lidR = kEyeRadius * 1.12f, lidTop = Radians(75);
  for (int e = 0; e < 2; ++e) {
    const Vec3 c = kEyeCentre[e];
    // The open lid spans elevations 28 to 75 degrees, in 7 rows of 17 vertices.
    Soup lid = SpherePatch(c, lidR, Radians(-80), Radians(80), Radians(28), lidTop, 16, 6);
    lid.skin.assign(lid.size(), Rigid(kHead));
    for (int k = 0; k < kShapeCount; ++k) lid.TargetNamed(kHeadShapes[k]);
    // The edge row is row 0; each row keeps its place between the edge and the top.
    auto lidAt = [&](size_t i, float edgeDeg) {
      // Vertex 40 is row 2, column 6. For a blink with the edge at -55 degrees it goes to azimuth
      // -20 and elevation -55 + 130 * 2/6, about -11.7. The top row stays at 75 for every shape,
      // so the lid stretches down from a fixed line. The 17, 16 and 6 here must follow the patch's
      // grid.
      int row = static_cast<int>(i) / 17, col = static_cast<int>(i) % 17;
      float a = Lerp(Radians(-80), Radians(80), col / 16.0f);
      float el = Lerp(Radians(edgeDeg), lidTop, row / 6.0f);
      return SpherePoint(c, lidR, a, el) - lid.pos[i];
    };
    const bool left = e == 0;
    // The number in each of these calls is the elevation of the lid's edge in degrees. Below the
    // resting 28 the eye closes, above it, as in Surprise, it opens wider.
    SetShape(lid, kBlink, 0, [&](Vec3, size_t i) { return lidAt(i, -55); });
    SetShape(lid, left ? kWinkL : kWinkR, 0, [&](Vec3, size_t i) { return lidAt(i, -55); });
    SetShape(lid, kHappyEyes, 0, [&](Vec3, size_t i) { return lidAt(i, -50); });
    SetShape(lid, kSurprise, 0, [&](Vec3, size_t i) { return lidAt(i, 48); });
    SetShape(lid, kAnger, 0, [&](Vec3, size_t i) { return lidAt(i, 12); });
    SetShape(lid, kSad, 0, [&](Vec3, size_t i) { return lidAt(i, 16); });
    SetShape(lid, kPoseFace, 0, [&](Vec3, size_t i) { return lidAt(i, 6); });
    s.Append(lid);
  }

  // Lips: an upper and a lower tube lying on the skin.
  for (int k = 0; k < 2; ++k) {
    const bool upper = k == 0;
    std::vector<Vec3> path;
    std::vector<float> radius;
    std::vector<float> xs;
    const int n = 17;
    for (int i = 0; i < n; ++i) {
      float t = Lerp(-1.0f, 1.0f, static_cast<float>(i) / (n - 1));
      // 1 at the middle of the mouth and 0 at both corners.
      float bow = 1 - t * t;
      float y = upper ? kMouthY + 0.0025f + 0.0015f * bow : kMouthY - 0.003f - 0.0025f * bow;
      // The lower bound keeps the tube from shrinking to nothing at the corners, where bow is 0.
      // In the first face the middle is 0.0042 for the lower lip and about 0.0036 for the upper.
      float r = std::max(0.0012f, (upper ? 0.85f : 1.0f) * f.lips * std::sqrt(bow));
      Vec3 p = OnSkin(skin, t * kMouthHalfWidth, y, 0);
      // Moves the tube's centre slightly out of the skin, so it stands out by 1.3 times its radius
      // and the rest stays buried.
      path.push_back(p + Vec3{0, 0, -0.3f * r});
      radius.push_back(r);
      xs.push_back(t);
    }
    Soup lip = Tube(path, radius, 8);
    lip.SetSlot(1);
    lip.skin.assign(lip.size(), Rigid(kHead));
    for (int q = 0; q < kShapeCount; ++q) lip.TargetNamed(kHeadShapes[q]);
    // Each ring of the tube has 9 vertices, so vertex 40 belongs to ring 4, where t is -0.5 and
    // corner gives 0.25. A full smile then moves it by -0.001 in x and about 0.0014 in y.
    auto tOf = [&](size_t i) { return xs[i / 9]; };
    auto corner = [&](size_t i) { float t = tOf(i); return t * t; };
    const float up = upper ? 1.0f : 0.0f;
    // t * |t| keeps the sign of t, so both corners move outwards while the middle stays put.
    SetShape(lip, kSmile, 0, [&](Vec3, size_t i) { return Vec3{0.004f * tOf(i) * std::fabs(tOf(i)), 0.0055f * corner(i), 0}; });
    SetShape(lip, kHappyEyes, 0, [&](Vec3, size_t i) { return Vec3{0.004f * tOf(i) * std::fabs(tOf(i)), 0.006f * corner(i), 0}; });
    SetShape(lip, kPoseFace, 0, [&](Vec3, size_t i) { return Vec3{0.003f * tOf(i) * std::fabs(tOf(i)), 0.004f * corner(i), 0}; });
    SetShape(lip, kAnger, 0, [&](Vec3, size_t i) { return Vec3{0, -0.004f * corner(i) - 0.001f * up, 0}; });
    SetShape(lip, kSad, 0, [&](Vec3, size_t i) { return Vec3{0, -0.0055f * corner(i), 0}; });
    SetShape(lip, kSurprise, 0, [&](Vec3 p, size_t i) {
      float bow = 1 - corner(i);
      return Vec3{-0.3f * p.x, upper ? 0.002f * bow : -0.008f * bow - 0.002f, 0.002f};
    });
    // The square root keeps the lower lip's drop nearly level across the middle and lets it fade
    // close to the corners: 0.0115 at t = 0 and still about 0.0101 at t = 0.5.
    SetShape(lip, kMouthOpen, 0, [&](Vec3, size_t i) {
      float bow = 1 - corner(i);
      return Vec3{0, upper ? 0.0015f * bow : -0.0105f * std::sqrt(bow) - 0.001f, 0.0015f};
    });
    // Pulls the lips 40 percent towards the centre line and pushes the middle forward, which is
    // -z.
    SetShape(lip, kKiss, 0, [&](Vec3 p, size_t i) { return Vec3{-0.4f * p.x, 0, -0.006f * (1 - corner(i))}; });
    s.Append(lip);
  }

  // Eye whites.
  for (const Vec3& c : kEyeCentre) {
    // Stops at 89 degrees because at 90 a whole row would fall on one point and leave triangles
    // without area. The ball has no shapes of its own, as only the lids move.
    Soup ball = SpherePatch(c, kEyeRadius, Radians(-180), Radians(180), Radians(-89), Radians(89), 20, 12);
    ball.SetSlot(2);
    ball.skin.assign(ball.size(), Rigid(kHead));
    s.Append(ball);
  }

  // Eyebrows: tapered ribbons on the brow.
  for (int e = 0; e < 2; ++e) {
    const float sx = e == 0 ? -1.0f : 1.0f;
    Soup brow;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
      // t runs from the inner end beside the nose to the outer end, on both sides of the face.
      float t = static_cast<float>(i) / n;
      float x = sx * Lerp(0.012f, 0.053f, t);
      float y = 1.629f + f.browArch * std::sin(kPi * t) - 0.003f * t;
      float th = f.browThick * (1 - 0.55f * t);
      for (int k = 0; k < 2; ++k) {
        // The lower edge (k = 0) and the upper edge are projected separately, so the ribbon
        // follows the curve of the forehead.
        Vec3 p = OnSkin(skin, x, y + (k == 0 ? -th : th) * 0.5f, 0.0012f);
        brow.AddVertex(p, {0, 0, -1}, {t, static_cast<float>(k)});
      }
    }
    for (int i = 0; i < n; ++i) {
      uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
      // On the -x side the ribbon runs the other way, so its winding is swapped to keep both brows
      // facing -z.
      if (sx > 0) {
        brow.AddTriangle(a, b, c, 0);
        brow.AddTriangle(b, d, c, 0);
      } else {
        brow.AddTriangle(a, c, b, 0);
        brow.AddTriangle(b, c, d, 0);
      }
    }
    ComputeNormals(brow);
    brow.SetSlot(3);
    brow.skin.assign(brow.size(), Rigid(kHead));
    for (int q = 0; q < kShapeCount; ++q) brow.TargetNamed(kHeadShapes[q]);
    // There are two vertices per step, so vertices 6 and 7 are both step 3 and give 0.75. The
    // value is 1 at the nose and 0 at the outer end.
    auto inner = [&](size_t i) { return 1 - static_cast<float>(i / 2) / n; };
    SetShape(brow, kSurprise, 0, [&](Vec3, size_t) { return Vec3{0, 0.006f, -0.001f}; });
    // The inner ends go down and towards each other while the outer ends rise a little.
    SetShape(brow, kAnger, 0, [&](Vec3, size_t i) { return Vec3{-sx * 0.002f * inner(i), -0.005f * inner(i) + 0.0015f * (1 - inner(i)), -0.001f}; });
    SetShape(brow, kSad, 0, [&](Vec3, size_t i) { return Vec3{0, 0.005f * inner(i) - 0.001f, 0}; });
    // Only the brow on the +x side is raised, which makes the pose face uneven.
    if (sx > 0) SetShape(brow, kPoseFace, 0, [&](Vec3, size_t) { return Vec3{0, 0.003f, 0}; });
    SetShape(brow, kHappyEyes, 0, [&](Vec3, size_t) { return Vec3{0, 0.002f, 0}; });
    s.Append(brow);
  }

  // The mouth's inside: small behind the skin when closed, in front of it between the lips when open.
  {
    Soup mouth;
    const int rings = 4, seg = 16;
    // Lays a disc of 1 + 4 * 16 = 65 points on the skin, scaled by sx and sy. The order is the
    // same on every call, so point i of an open shape belongs to vertex i of the closed one. Since
    // the face looks towards -z, a positive lift puts the disc behind the skin and a negative one
    // in front.
    auto place = [&](float rx, float ry, float sx, float sy, float lift) {
      std::vector<Vec3> pts;
      for (int r = 0; r <= rings; ++r)
        for (int i = 0; i < (r == 0 ? 1 : seg); ++i) {
          float a = 2 * kPi * i / seg, k = static_cast<float>(r) / rings;
          float x = std::sin(a) * rx * k * sx, y = kMouthY - 0.0015f + std::cos(a) * ry * k * sy;
          Vec3 p = OnSkin(skin, x, y, 0);
          pts.push_back(p + Vec3{0, 0, lift});
        }
      return pts;
    };
    // At rest the disc shrinks to 0.3 of its size and sits 0.006 behind the skin.
    std::vector<Vec3> closed = place(0.018f, 0.008f, 0.3f, 0.3f, 0.006f);
    for (const Vec3& p : closed) mouth.AddVertex(p, {0, 0, -1}, {0.5f, 0.5f});
    for (int i = 0; i < seg; ++i) mouth.AddTriangle(0, 1 + (i + 1) % seg, 1 + i, 0);
    for (int r = 1; r < rings; ++r)
      for (int i = 0; i < seg; ++i) {
        // Vertex 0 is the centre and ring r starts at 1 + (r - 1) * 16. The modulo closes the
        // ring: for r = 1 and i = 15, a is 16, b is 1, c is 32 and d is 17.
        uint32_t a = 1 + (r - 1) * seg + i, b = 1 + (r - 1) * seg + (i + 1) % seg, c = a + seg, d = b + seg;
        mouth.AddTriangle(a, b, c, 0);
        mouth.AddTriangle(b, d, c, 0);
      }
    // Faces towards -z.
    const Soup::Tri& t = mouth.tris[0];
    if (Cross(mouth.pos[t.v[1]] - mouth.pos[t.v[0]], mouth.pos[t.v[2]] - mouth.pos[t.v[0]]).z > 0) mouth.Flip();
    ComputeNormals(mouth);
    mouth.SetSlot(4);
    mouth.skin.assign(mouth.size(), Rigid(kHead));
    for (int q = 0; q < kShapeCount; ++q) mouth.TargetNamed(kHeadShapes[q]);
    std::vector<Vec3> open = place(0.018f, 0.0075f, 1.0f, 1.0f, -0.0008f);
    std::vector<Vec3> round = place(0.018f, 0.0075f, 0.62f, 1.0f, -0.0008f);
    std::vector<Vec3> openLow = place(0.018f, 0.01f, 1.0f, 1.0f, -0.0008f);
    // Shifted only after the projection, so each point keeps the depth found at its original
    // height while the opening follows the dropping lower lip.
    for (size_t i = 0; i < open.size(); ++i) openLow[i].y -= 0.004f;
    SetShape(mouth, kMouthOpen, 0, [&](Vec3 p, size_t i) { return openLow[i] - p; });
    SetShape(mouth, kSurprise, 0, [&](Vec3 p, size_t i) { return round[i] - p + Vec3{0, -0.003f, 0}; });
    s.Append(mouth);
  }
  // Has to wait until every part is appended and every offset is set, because the targets' normals
  // depend on both.
  ComputeTargetNormals(s);
  // The list is in slot order: the skin and lids stay in slot 0, and the others match the SetSlot
  // calls above.
  return Finalize("Head" + std::to_string(index), s,
                  {{"Skin", f.skin}, {"Lips", f.lipColor}, {"EyeWhite", {0.97f, 0.97f, 0.96f, 1}}, {"Eyebrows", f.brow},
                   {"Mouth", {0.35f, 0.08f, 0.1f, 1}}});
}

// Every style starts from one shell, about 0.008 larger than the skull, then carves the face free
// and adds its own volumes. The hair has no blend shapes and simply follows the head joint.
MeshData Hair(int index) {
  const Face& f = kFaces[index];
  SdfModel m;
  m.Add(Ellipsoid({0, 1.615f, 0.008f}, {0.086f, 0.102f, 0.108f}, 0, 0));
  if (index == 0) {  // bob with a fringe
    m.Add(Ellipsoid({0, 1.575f, 0.015f}, {0.1f, 0.09f, 0.108f}, 0.03f, 0));
    m.Add(Carve(Ellipsoid({0, 1.55f, -0.095f}, {0.066f, 0.085f, 0.075f}, 0.01f, 0)));
    m.Add(Carve(Ellipsoid({0, 1.49f, -0.04f}, {0.06f, 0.05f, 0.08f}, 0.01f, 0)));
    m.floorY = 1.495f;
  } else if (index == 1) {  // ponytail
    m.Add(Carve(Ellipsoid({0, 1.565f, -0.095f}, {0.07f, 0.09f, 0.075f}, 0.008f, 0)));
    for (float sx : {-1.0f, 1.0f}) m.Add(Carve(Sphere({0.09f * sx, 1.565f, 0.0f}, 0.03f, 0.01f, 0)));
    m.Add(Sphere({0, 1.655f, 0.108f}, 0.026f, 0.015f, 0));
    m.Add(Capsule({0, 1.645f, 0.125f}, {0, 1.5f, 0.16f}, 0.028f, 0.013f, 0.02f, 0));
    m.Add(Carve(Ellipsoid({0, 1.49f, -0.02f}, {0.085f, 0.06f, 0.085f}, 0.01f, 0)));
    m.floorY = 1.46f;
  } else {  // bun with a side fringe
    m.Add(Carve(Ellipsoid({0, 1.565f, -0.095f}, {0.07f, 0.092f, 0.075f}, 0.008f, 0)));
    for (float sx : {-1.0f, 1.0f}) m.Add(Carve(Sphere({0.09f * sx, 1.565f, 0.0f}, 0.032f, 0.01f, 0)));
    m.Add(Sphere({0, 1.728f, 0.03f}, 0.042f, 0.02f, 0));
    m.Add(Ellipsoid({-0.028f, 1.652f, -0.088f}, {0.05f, 0.018f, 0.02f}, 0.02f, 0));
    m.floorY = 1.54f;
  }
  Field hair = [&](Vec3 p) {
    // Strand grooves around the head.
    float a = std::atan2(p.x, p.z);
    // A whole number of waves around the head lets the grooves meet where atan2 jumps from pi to
    // -pi. The height term slants them, so they wind around the head as they go up.
    return m.Eval(p) + 0.0012f * std::sin(a * 48.0f + p.y * 40.0f);
  };
  // The box has to hold every style: the ponytail reaches back past z 0.16 and the top of the bun
  // is at y 1.77.
  Soup s = SurfaceNets(hair, {-0.13f, 1.42f, -0.14f}, {0.13f, 1.79f, 0.2f}, 0.0068f);
  s.skin.assign(s.size(), Rigid(kHead));
  std::vector<std::array<Vec2, 3>> uv(s.tris.size());
  static const float kRect[4] = {0, 0, 1, 1};
  for (size_t i = 0; i < s.tris.size(); ++i) uv[i] = CylinderUV(s, s.tris[i], {0, 1.45f, 0}, {0, 1.78f, 0}, {0, 0, -1}, kRect);
  SplitByCornerUV(s, uv);
  return Finalize("Hair" + std::to_string(index), s, {{"Hair", f.hair}});
}

MeshData Eyes() {
  Soup s;
  for (const Vec3& c : kEyeCentre) {
    // Iris and pupil are caps lying just above the eye white and each other, at 1.004 and 1.008
    // times its radius, so that the surfaces do not coincide and flicker.
    Soup iris = SpherePatch(c, kEyeRadius * 1.004f, Radians(-38), Radians(38), Radians(-38), Radians(38), 10, 10);
    Soup pupil = SpherePatch(c, kEyeRadius * 1.008f, Radians(-17), Radians(17), Radians(-17), Radians(17), 6, 6);
    pupil.SetSlot(1);
    s.Append(iris);
    s.Append(pupil);
  }
  s.skin.assign(s.size(), Rigid(kHead));
  return Finalize("Eyes", s, {{"Iris", {0.32f, 0.5f, 0.7f, 1}}, {"Pupil", {0.03f, 0.03f, 0.04f, 1}}});
}

}  // namespace

// Gives seven files: a head and a hair for each of three avatars, and one pair of eyes for all. A
// further avatar needs a new entry in kFaces and a higher bound here, and Hair would give it the
// bun unless it gets a branch of its own.
Files MakeAvatars() {
  Files out;
  for (int i = 0; i < 3; ++i) {
    out.emplace_back("avatar_" + std::to_string(i) + "_head.glb", Head(i));
    out.emplace_back("avatar_" + std::to_string(i) + "_hair.glb", Hair(i));
  }
  out.emplace_back("eyes.glb", Eyes());
  return out;
}

}  // namespace contentgen
