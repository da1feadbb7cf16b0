// Garments fitted to the mannequin, skinned to its skeleton. Each is made of parts: grids of rays
// cast from an axis towards the body; every ray stops a little outside the skin, rings are
// stretched over hollows (convex hull) and columns relaxed, the way cloth bridges them.
//
// Blend shapes of every garment, in this order:
//   0 "Feets"        follows the body's heel pose (zero where the garment is far from the feet;
//                    kept at index 0 because the shop preview drives shape 0 of every garment)
//   "Misplace<i>"    weight 100 = the garment pulled out of place at spot i
//   "TooFar<i>"      the same spot pulled beyond its place by the same distance
//   "Correct<i>"     a bulge to drive with a curve while spot i is dragged
//   "Size"           weight 100 = the garment grown (looser and longer); 0 = fitted
//   "SizeTooFar"     weight 100 = the garment made too small (tighter and shorter; it sinks into
//                    the body unless the body's Slim shapes follow)
//   then the spots' second shapes: shirt "Relax0" (reverse of spot 0: the back hem settles when
//   the front is in place) and "Bunch1" (additional with spot 1: the sleeve bunches at the
//   shoulder while pushed up)
// The mesh extras list, per spot, the vertex whose straight path is the drag line.
// `<garment>_crumple.glb` is the crumpled overlay for ironing: the camera-facing side of the
// garment slightly outside it, wrinkled, with a planar uv from the front that fills the unit
// square (the whole mask is reachable by the iron).
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Skeleton.h"

namespace contentgen {

namespace {

bool IsTorsoTag(int t) { return t == kHips || t == kSpine || t == kChest || t == kNeck; }
bool IsLegTag(int t) { return t >= kUpperLegL; }
bool IsLegOf(int t, int side) { return side < 0 ? (t >= kUpperLegL && t <= kFootL) : (t >= kUpperLegR && t <= kFootR); }

// A grid of rays: `rows` rings of `cols` rays (the seam column is repeated in the mesh).
struct RayGrid {
  int rows = 0, cols = 0;
  std::vector<Vec3> origin, dir;
  std::vector<float> r;
  bool ring = false;  // closed around (else an open strip)
  Vec3& O(int j, int i) { return origin[j * cols + i]; }
  Vec3& D(int j, int i) { return dir[j * cols + i]; }
  float& R(int j, int i) { return r[j * cols + i]; }
  Vec3 P(int j, int i) const { return origin[j * cols + i] + dir[j * cols + i] * r[j * cols + i]; }
  void Resize(int rr, int cc) {
    rows = rr;
    cols = cc;
    origin.assign(rr * cc, Vec3{});
    dir.assign(rr * cc, Vec3{});
    r.assign(rr * cc, 0.0f);
  }
};

void Cast(RayGrid& g, const Field& f, float offset, float tmax) {
  for (int j = 0; j < g.rows; ++j)
    for (int i = 0; i < g.cols; ++i) g.R(j, i) = OuterHit(f, g.O(j, i), g.D(j, i), offset, tmax);
}

// Each ring of rows [j0, j1) pushed out to its convex hull (rays of a ring share one origin and
// lie in one plane).
void HullRings(RayGrid& g, int j0, int j1) {
  for (int j = j0; j < j1; ++j) {
    Vec3 o = g.O(j, 0);
    Vec3 e1 = g.D(j, 0);
    Vec3 e2 = Normalize(g.D(j, g.cols / 4) - e1 * Dot(g.D(j, g.cols / 4), e1));
    std::vector<Vec2> pts(g.cols);
    for (int i = 0; i < g.cols; ++i) {
      Vec3 p = g.P(j, i) - o;
      pts[i] = {Dot(p, e1), Dot(p, e2)};
    }
    std::vector<Vec2> sorted = pts;
    std::sort(sorted.begin(), sorted.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vec2 o2, Vec2 a, Vec2 b) { return (a.x - o2.x) * (b.y - o2.y) - (a.y - o2.y) * (b.x - o2.x); };
    std::vector<Vec2> hull;
    for (int pass = 0; pass < 2; ++pass) {
      size_t start = hull.size();
      for (size_t k = 0; k < sorted.size(); ++k) {
        Vec2 p = pass == 0 ? sorted[k] : sorted[sorted.size() - 1 - k];
        while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
        hull.push_back(p);
      }
      hull.pop_back();
    }
    for (int i = 0; i < g.cols; ++i) {
      Vec3 d = g.D(j, i);
      Vec2 dd{Dot(d, e1), Dot(d, e2)};
      float best = g.R(j, i);
      for (size_t k = 0; k < hull.size(); ++k) {
        Vec2 a = hull[k], b = hull[(k + 1) % hull.size()];
        // Ray t·dd against the segment a + s(b - a).
        Vec2 e{b.x - a.x, b.y - a.y};
        float den = dd.x * e.y - dd.y * e.x;
        if (std::fabs(den) < 1e-9f) continue;
        float t = (a.x * e.y - a.y * e.x) / den;
        float s = (a.x * dd.y - a.y * dd.x) / den;
        if (s >= -1e-4f && s <= 1 + 1e-4f && t > best) best = t;
      }
      g.R(j, i) = best;
    }
  }
}

// Columns relaxed over hollows: a ray never ends inside the average of its neighbours.
void RelaxColumns(RayGrid& g, int iterations) {
  for (int it = 0; it < iterations; ++it) {
    std::vector<float> next = g.r;
    for (int j = 1; j + 1 < g.rows; ++j)
      for (int i = 0; i < g.cols; ++i) next[j * g.cols + i] = std::max(g.R(j, i), 0.5f * (g.R(j - 1, i) + g.R(j + 1, i)));
    g.r = next;
  }
}

// A part of a garment: its soup plus where each vertex sits on the grid (u around, v from the
// hem or the free end: 0, to the top: 1).
struct Part {
  Soup soup;
  std::vector<float> u, v;
  std::vector<Vec3> axisPoint;  // the ray origin of the vertex
  int id = 0;
};

Part Mesh(const RayGrid& g, const float rect[4], bool vFromLastRow, int id) {
  Part part;
  part.id = id;
  const int cols = g.ring ? g.cols + 1 : g.cols;
  for (int j = 0; j < g.rows; ++j)
    for (int i = 0; i < cols; ++i) {
      int gi = i % g.cols;
      float u = g.ring ? static_cast<float>(i) / g.cols : static_cast<float>(i) / (g.cols - 1);
      float v = static_cast<float>(j) / (g.rows - 1);
      if (vFromLastRow) v = 1 - v;
      part.soup.AddVertex(g.P(j, gi), {0, 1, 0}, {Lerp(rect[0], rect[2], u), Lerp(rect[1], rect[3], v)});
      part.u.push_back(u);
      part.v.push_back(v);
      part.axisPoint.push_back(g.origin[j * g.cols + gi]);
    }
  for (int j = 0; j + 1 < g.rows; ++j)
    for (int i = 0; i + 1 < cols; ++i) {
      uint32_t a = j * cols + i, b = a + 1, c = a + cols, d = c + 1;
      part.soup.AddTriangle(a, b, c, 0);
      part.soup.AddTriangle(b, d, c, 0);
    }
  // Outward winding: faces agree with the rays.
  float agree = 0;
  for (const Soup::Tri& t : part.soup.tris) {
    Vec3 n = Cross(part.soup.pos[t.v[1]] - part.soup.pos[t.v[0]], part.soup.pos[t.v[2]] - part.soup.pos[t.v[0]]);
    agree += Dot(n, part.soup.pos[t.v[0]] - part.axisPoint[t.v[0]]) > 0 ? 1.0f : -1.0f;
  }
  if (agree < 0) part.soup.Flip();
  ComputeNormals(part.soup);
  return part;
}

// Horizontal rings about the vertical line x = 0, z = zc, from y0 (row 0) to y1.
RayGrid Rings(int rows, int cols, float y0, float y1, float zc) {
  RayGrid g;
  g.ring = true;
  g.Resize(rows, cols);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      float a = 2 * kPi * i / cols;  // 0 at the front (-z), pi/2 at +x (the right side)
      g.O(j, i) = {0, Lerp(y0, y1, static_cast<float>(j) / (rows - 1)), zc};
      g.D(j, i) = {std::sin(a), 0, -std::cos(a)};
    }
  return g;
}

float CircularDistance(float a, float b) {
  float d = std::fabs(a - b);
  d -= std::floor(d);
  return std::min(d, 1 - d);
}

struct Spot {
  int part;
  std::function<Vec3(const Part&, size_t)> delta;  // raw displacement at weight 100
  std::function<float(const Part&, size_t)> area;  // 0..1: where the correction bulge goes
  // Optional second shape ("reverse" or "additional", see Objective), any part; it is faded out
  // around the spot's vertex so the drag line stays straight.
  std::string extraName, extraKind;
  std::function<Vec3(const Part&, size_t)> extra;
};

struct GarmentSpec {
  std::string name, file;
  std::array<float, 4> color;
  float offset;
  std::vector<Part> parts;
  std::vector<Spot> spots;
  std::function<SkinWeights(const Part&, size_t)> weights;  // null: from the body
  float grow = 0.06f, lengthen = 0.06f;
  std::vector<int> crumpleParts;  // parts the crumpled overlay covers (empty: all)
  float reach = 1.8f;             // every spot's pull, scaled
};

float Wrinkle(float u, float v) {
  float a = std::sin(u * 2 * kPi * 9 + 3 * std::sin(v * 2 * kPi * 2));
  float b = std::sin(v * 2 * kPi * 7 + 2 * std::cos(u * 2 * kPi * 5));
  float c = std::sin((u * 13 + v * 11) * 2 * kPi);
  return Clamp01(0.5f + 0.35f * a * b + 0.15f * c);
}

// Every spot's pull is scaled by the garment's `reach` (1.8 for the base files): long enough that
// a drag past the target can overshoot it (the snap holds within 0.1 of the target) and that the
// player sees what is wrong.

Files BuildGarment(GarmentSpec& g) {
  const SdfModel& body = BodyModel();
  Field bodyField = [&](Vec3 p) { return body.Eval(p); };
  // Where each part's vertices start in the soup.
  Soup s;
  std::vector<std::pair<int, size_t>> owner;  // part index, vertex within the part
  for (size_t pi = 0; pi < g.parts.size(); ++pi) {
    for (size_t k = 0; k < g.parts[pi].soup.size(); ++k) owner.push_back({static_cast<int>(pi), k});
    Soup ps = g.parts[pi].soup;
    s.Append(ps);
  }
  s.skin.resize(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const Part& p = g.parts[owner[i].first];
    s.skin[i] = g.weights ? g.weights(p, owner[i].second) : BlendWeights(s.pos[i], body.Dominant(s.pos[i]));
  }

  Target& feets = s.TargetNamed("Feets");
  for (size_t i = 0; i < s.size(); ++i) {
    int side = s.pos[i].x < 0 ? -1 : 1;
    int foot = side < 0 ? kFootL : kFootR;
    float w = 0;
    for (int k = 0; k < 4; ++k)
      if (s.skin[i].joint[k] == foot) w += s.skin[i].weight[k];
    if (w > 0) feets.dpos[i] = FeetPose(s.pos[i], side, w) - s.pos[i];
  }

  std::vector<Objective> objectives;
  for (size_t k = 0; k < g.spots.size(); ++k) {
    const Spot& spot = g.spots[k];
    const std::string idx = std::to_string(k);
    std::vector<Vec3> dm(s.size()), df(s.size()), dc(s.size());
    size_t best = 0;
    float bestLen = -1;
    for (size_t i = 0; i < s.size(); ++i) {
      if (owner[i].first != spot.part) continue;
      const Part& p = g.parts[owner[i].first];
      Vec3 raw = spot.delta(p, owner[i].second) * g.reach;
      if (Length(raw) < 1e-6f) continue;
      Vec3 base = s.pos[i];
      dm[i] = PushOut(bodyField, base + raw, g.offset * 0.6f) - base;
      df[i] = PushOut(bodyField, base - raw, g.offset * 0.6f) - base;
      float len = std::hypot(dm[i].x, dm[i].y);
      if (len > bestLen + 1e-6f) {
        bestLen = len;
        best = i;
      }
    }
    for (size_t i = 0; i < s.size(); ++i) {
      if (owner[i].first != spot.part) continue;
      float a = spot.area(g.parts[owner[i].first], owner[i].second);
      if (a > 0) dc[i] = s.nrm[i] * (0.012f * a);
    }
    s.TargetNamed("Misplace" + idx).dpos = dm;
    s.TargetNamed("TooFar" + idx).dpos = df;
    s.TargetNamed("Correct" + idx).dpos = dc;
    objectives.push_back({"Misplace" + idx, "TooFar" + idx, "Correct" + idx, static_cast<int>(best), "", ""});
  }

  std::vector<Vec3> grow(s.size()), shrink(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const Part& p = g.parts[owner[i].first];
    size_t k = owner[i].second;
    Vec3 radial = s.pos[i] - p.axisPoint[k];
    float down = 1 - p.v[k];  // 0 at the top edge, 1 at the hem
    Vec3 base = s.pos[i];
    Vec3 grown = base + radial * g.grow * 2.0f + s.nrm[i] * 0.006f + Vec3{0, -g.lengthen * down, 0};
    grow[i] = PushOut(bodyField, grown, g.offset) - base;
    shrink[i] = radial * (-g.grow) - s.nrm[i] * 0.004f + Vec3{0, g.lengthen * 0.8f * down, 0};
  }
  s.TargetNamed("Size").dpos = grow;
  s.TargetNamed("SizeTooFar").dpos = shrink;
  // Second shapes of the spots, after the fixed set so its indices never move.
  for (size_t k = 0; k < g.spots.size(); ++k) {
    const Spot& spot = g.spots[k];
    if (!spot.extra) continue;
    const Vec3 anchor = s.pos[objectives[k].vertex];
    std::vector<Vec3> dx(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      Vec3 raw = spot.extra(g.parts[owner[i].first], owner[i].second);
      if (Length(raw) < 1e-7f) continue;
      float keep = 1 - Falloff(Length(s.pos[i] - anchor), 0.06f);
      dx[i] = raw * keep;
    }
    s.TargetNamed(spot.extraName).dpos = dx;
    objectives[k].extra = spot.extraName;
    objectives[k].extraKind = spot.extraKind;
  }
  ComputeTargetNormals(s);

  MeshData m = Finalize(g.name, s, {{"Cloth", g.color, true}});
  for (Objective& o : objectives) o.vertex = m.soupToFile[o.vertex];
  m.objectives = objectives;

  // The crumpled overlay: the camera-facing side of the garment just outside it, wrinkled; no
  // shapes. Only the front is laid over: the iron reaches the garment from the camera, so every
  // texel of the mask must be reachable for the crumples left to fall to the target.
  Soup c;
  std::vector<int> remap(s.size(), -1);
  for (const Soup::Tri& t : s.tris) {
    if (!g.crumpleParts.empty() &&
        std::find(g.crumpleParts.begin(), g.crumpleParts.end(), owner[t.v[0]].first) == g.crumpleParts.end())
      continue;
    Vec3 n = Normalize(Cross(s.pos[t.v[1]] - s.pos[t.v[0]], s.pos[t.v[2]] - s.pos[t.v[0]]));
    if (n.z > -0.3f) continue;
    uint32_t v[3];
    for (int k = 0; k < 3; ++k) {
      const uint32_t i = t.v[k];
      if (remap[i] < 0) {
        const Part& p = g.parts[owner[i].first];
        float w = Wrinkle(p.u[owner[i].second] + 0.37f * p.id, p.v[owner[i].second]);
        remap[i] = static_cast<int>(c.AddVertex(s.pos[i] + s.nrm[i] * (0.003f + 0.005f * w), s.nrm[i]));
        c.skin.push_back(s.skin[i]);
      }
      v[k] = static_cast<uint32_t>(remap[i]);
    }
    c.AddTriangle(v[0], v[1], v[2], 0);
  }
  // Planar uv seen from the front over the overlay's extent: the mask covers it once, evenly.
  Vec3 lo{1e9f, 1e9f, 0}, hi{-1e9f, -1e9f, 0};
  for (const Vec3& q : c.pos) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), 0};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), 0};
  }
  for (size_t i = 0; i < c.size(); ++i)
    c.uv[i] = {(c.pos[i].x - lo.x) / std::max(1e-6f, hi.x - lo.x), (c.pos[i].y - lo.y) / std::max(1e-6f, hi.y - lo.y)};
  ComputeNormals(c);
  MeshData cm = Finalize(g.name + "Crumple", c, {{"Crumple", {g.color[0] * 0.9f, g.color[1] * 0.9f, g.color[2] * 0.9f, 1}, true}});
  Files out;
  out.emplace_back(g.file + ".glb", std::move(m));
  out.emplace_back(g.file + "_crumple.glb", std::move(cm));
  return out;
}

Field Subset(const std::function<bool(int)>& keep) {
  auto model = std::make_shared<SdfModel>(BodyModel().Subset(keep));
  return [model](Vec3 p) { return model->Eval(p); };
}

// A raw displacement lifting (dy > 0) or lowering rows near one edge around u0.
Spot EdgeSpot(int part, float u0, float width, float vEdge, float reach, Vec3 move, float bulge) {
  Spot s;
  s.part = part;
  s.delta = [=](const Part& p, size_t k) {
    float a = Falloff(CircularDistance(p.u[k], u0), width);
    float b = Falloff(std::fabs(p.v[k] - vEdge), reach);
    Vec3 radial = p.soup.pos[k] - p.axisPoint[k];
    radial.y = 0;
    return (move + Normalize(radial) * bulge) * (a * b);
  };
  s.area = [=](const Part& p, size_t k) {
    return Falloff(CircularDistance(p.u[k], u0), width) * Falloff(std::fabs(p.v[k] - vEdge), reach * 1.2f);
  };
  return s;
}

// Skirts and dress skirts hang from the hips and only partly follow the thighs.
SkinWeights HangingWeights(Vec3 p, float yTop, float yHem) {
  if (p.y > yTop) return BlendWeights(p, BodyModel().Dominant(p));
  float t = 0.55f * Smoothstep(yTop, yHem, p.y);
  float left = Smoothstep(0.06f, -0.06f, p.x);
  std::vector<std::pair<float, int>> w{{1 - t, kHips}, {t * left, kUpperLegL}, {t * (1 - left), kUpperLegR}};
  SkinWeights out;
  int n = 0;
  for (auto& [wt, j] : w)
    if (wt > 0.01f) {
      out.joint[n] = j;
      out.weight[n] = wt;
      ++n;
    }
  float total = 0;
  for (int k = 0; k < n; ++k) total += out.weight[k];
  for (int k = 0; k < n; ++k) out.weight[k] /= total;
  return out;
}

// Below `yFlare` every column widens like an A-line skirt.
void Flare(RayGrid& g, float yFlare, float slope) {
  int ref = 0;
  float bestDy = 1e9f;
  for (int j = 0; j < g.rows; ++j)
    if (std::fabs(g.O(j, 0).y - yFlare) < bestDy) {
      bestDy = std::fabs(g.O(j, 0).y - yFlare);
      ref = j;
    }
  for (int j = 0; j < g.rows; ++j) {
    float drop = yFlare - g.O(j, 0).y;
    if (drop <= 0) continue;
    for (int i = 0; i < g.cols; ++i) g.R(j, i) = std::max(g.R(j, i), g.R(ref, i) + drop * slope);
  }
}

// What a garment file looks like, within its family: the base files (shirt.glb …) use each
// family's defaults; the levels' files (levels/<level>/<role>.glb) vary them.
struct Style {
  std::string name, file;
  std::array<float, 4> color;
  float hem;             // height of the hem (the trousers: of the cuffs)
  float flare = 0;       // skirt and dress: widening per metre below the thighs
  float sleeve = 0.15f;  // shirt: where the sleeves end along the upper arm
  float reach = 1.8f;    // every spot's pull, scaled
  std::vector<int> spots;  // the family's spot kinds, in objective order
};

// Each ring of a shirt sleeve or strap is mirrored by side: -1 the left, +1 the right.
Spot SleeveSpot(int side) {
  const std::vector<Joint>& js = Joints();
  const int ua = side < 0 ? kUpperArmL : kUpperArmR;
  const int part = side < 0 ? 1 : 2;
  Vec3 arm = Normalize(js[ua + 1].pos - js[ua].pos);
  Spot sleeve;
  sleeve.part = part;
  sleeve.delta = [arm](const Part& p, size_t k) {
    float t = 1 - p.v[k];  // 0 at the shoulder, 1 at the hem
    return (arm * -0.075f + Normalize(p.soup.pos[k] - p.axisPoint[k]) * 0.008f) * Smoothstep(0.0f, 1.0f, t);
  };
  sleeve.area = [](const Part& p, size_t k) { return Falloff(std::fabs(p.v[k] - 0.3f), 0.4f); };
  // The pushed-up sleeve bunches at the shoulder.
  sleeve.extraKind = "additional";
  sleeve.extra = [part](const Part& p, size_t k) {
    if (p.id != part) return Vec3{};
    return Normalize(p.soup.pos[k] - p.axisPoint[k]) * (0.007f * Falloff(std::fabs(p.v[k] - 0.8f), 0.25f));
  };
  return sleeve;
}

// Shirt spots: 0 the hem tucked up at the front left (the back settles in place), 1 the right
// sleeve pushed up the arm (bunching at the shoulder), 2 the hem tucked up at the front right,
// 3 the left sleeve pushed up.
Spot ShirtSpot(int kind) {
  switch (kind) {
    case 0: {
      Spot s = EdgeSpot(0, 1 - 35.0f / 360, 0.11f, 0, 0.3f, {0, 0.12f, 0}, 0.012f);
      // In place the back of the hem settles 1.5 cm lower (it rides up with the tucked front).
      s.extraKind = "reverse";
      s.extra = [](const Part& p, size_t k) {
        if (p.id != 0) return Vec3{};
        float a = Falloff(CircularDistance(p.u[k], 0.5f), 0.3f) * Falloff(p.v[k], 0.35f);
        return Vec3{0, -0.015f, 0} * a;
      };
      return s;
    }
    case 1: return SleeveSpot(1);
    case 2: return EdgeSpot(0, 35.0f / 360, 0.11f, 0, 0.3f, {0, 0.12f, 0}, 0.012f);
    default: return SleeveSpot(-1);
  }
}

Files Shirt(const Style& st) {
  const std::vector<Joint>& js = Joints();
  GarmentSpec g;
  g.name = st.name;
  g.file = st.file;
  g.color = st.color;
  g.reach = st.reach;
  g.offset = 0.012f;  // worn over skirts and trousers
  g.crumpleParts = {0};  // the body, not the sleeves (out of the iron's reach)
  Field torso = Subset([](int t) { return IsTorsoTag(t) || IsLegTag(t); });
  // Torso: rings from the hem up to the armpits, then a cap over the shoulders to the neckline.
  const int ringRows = 26, capRows = 9, cols = 64;
  const Vec3 capOrigin{0, 1.3f, 0.01f};
  RayGrid body = [&] {
    RayGrid rings = Rings(ringRows, cols, st.hem, 1.3f, 0.01f);
    RayGrid b = rings;
    b.Resize(ringRows + capRows, cols);
    std::copy(rings.origin.begin(), rings.origin.end(), b.origin.begin());
    std::copy(rings.dir.begin(), rings.dir.end(), b.dir.begin());
    for (int i = 0; i < cols; ++i) {
      float a = 2 * kPi * i / cols;
      float front = std::max(0.0f, std::cos(a));
      float neck = 0.085f + 0.03f * front * front;
      float lo = 0.0f, hi = 1.45f;
      for (int it = 0; it < 18; ++it) {
        float mid = (lo + hi) * 0.5f;
        Vec3 d{std::sin(a) * std::cos(mid), std::sin(mid), -std::cos(a) * std::cos(mid)};
        Vec3 p = capOrigin + d * OuterHit(torso, capOrigin, d, g.offset, 0.3f);
        if (std::hypot(p.x, p.z - 0.01f) > neck) lo = mid;
        else hi = mid;
      }
      for (int k = 1; k <= capRows; ++k) {
        float e = lo * k / capRows;
        b.O(ringRows - 1 + k, i) = capOrigin;
        b.D(ringRows - 1 + k, i) = {std::sin(a) * std::cos(e), std::sin(e), -std::cos(a) * std::cos(e)};
      }
    }
    return b;
  }();
  Cast(body, torso, g.offset, 0.35f);
  HullRings(body, 0, ringRows);
  RelaxColumns(body, 4);
  static const float kBody[4] = {0, 0, 1, 0.66f};
  g.parts.push_back(Mesh(body, kBody, false, 0));
  // Sleeves along the upper arms.
  for (int s = 0; s < 2; ++s) {
    const int ua = s == 0 ? kUpperArmL : kUpperArmR;
    Vec3 a = js[ua].pos, dirArm = Normalize(js[ua + 1].pos - js[ua].pos);
    Vec3 f = Normalize(Vec3{0, 0, -1} - dirArm * Dot(Vec3{0, 0, -1}, dirArm));
    Vec3 side = Cross(dirArm, f);
    Field arm = Subset([ua](int t) { return t == ua; });
    RayGrid sl;
    sl.ring = true;
    sl.Resize(9, 28);
    for (int j = 0; j < sl.rows; ++j)
      for (int i = 0; i < sl.cols; ++i) {
        float ang = 2 * kPi * i / sl.cols;
        sl.O(j, i) = a + dirArm * Lerp(-0.06f, st.sleeve, static_cast<float>(j) / (sl.rows - 1));
        sl.D(j, i) = f * std::cos(ang) + side * std::sin(ang);
      }
    Cast(sl, arm, g.offset + 0.003f, 0.12f);
    HullRings(sl, 0, sl.rows);
    for (int j = 1; j < sl.rows; ++j)
      for (int i = 0; i < sl.cols; ++i) sl.R(j, i) = std::max(sl.R(j, i), sl.R(j - 1, i) * 0.97f);
    static const float kSleeveL[4] = {0, 0.68f, 0.49f, 1}, kSleeveR[4] = {0.51f, 0.68f, 1, 1};
    g.parts.push_back(Mesh(sl, s == 0 ? kSleeveL : kSleeveR, true, 1 + s));
  }
  for (size_t k = 0; k < st.spots.size(); ++k) {
    g.spots.push_back(ShirtSpot(st.spots[k]));
    Spot& s = g.spots.back();
    if (s.extra) s.extraName = (s.extraKind == "reverse" ? "Relax" : "Bunch") + std::to_string(k);
  }
  return BuildGarment(g);
}

// Skirt spots: 0 the hem caught up on the left side, 1 the waistband pulled down at the front
// right, 2 the hem caught up on the right side, 3 the waistband pulled down at the front left.
// (Never the hem at the front: its target lies on the gap between the legs, where the drag ray
// reaches the backdrop.)
Spot SkirtSpot(int kind) {
  switch (kind) {
    case 0: return EdgeSpot(0, 0.75f, 0.12f, 0, 0.45f, {0, 0.14f, 0}, 0.02f);
    case 1: return EdgeSpot(0, 30.0f / 360, 0.09f, 1, 0.35f, {0, -0.08f, 0}, 0.0f);
    case 2: return EdgeSpot(0, 0.25f, 0.12f, 0, 0.45f, {0, 0.14f, 0}, 0.02f);
    default: return EdgeSpot(0, 1 - 30.0f / 360, 0.09f, 1, 0.35f, {0, -0.08f, 0}, 0.0f);
  }
}

Files Skirt(const Style& st) {
  GarmentSpec g;
  g.name = st.name;
  g.file = st.file;
  g.color = st.color;
  g.reach = st.reach;
  g.offset = 0.007f;
  g.grow = 0.05f;
  g.lengthen = 0.07f;
  Field lower = Subset([](int t) { return t == kHips || t == kSpine || IsLegTag(t); });
  RayGrid sk = Rings(30, 72, st.hem, 1.02f, 0.01f);
  Cast(sk, lower, g.offset, 0.4f);
  HullRings(sk, 0, sk.rows);
  Flare(sk, 0.86f, st.flare);
  RelaxColumns(sk, 6);
  static const float kAll[4] = {0, 0, 1, 1};
  g.parts.push_back(Mesh(sk, kAll, false, 0));
  const float hem = st.hem;
  g.weights = [hem](const Part& p, size_t k) { return HangingWeights(p.soup.pos[k], 0.9f, hem); };
  for (int kind : st.spots) g.spots.push_back(SkirtSpot(kind));
  return BuildGarment(g);
}

// A trouser leg's hem rolled up the calf (part 1 the left leg, 2 the right).
Spot RollSpot(int part) {
  Spot roll;
  roll.part = part;
  roll.delta = [](const Part& p, size_t k) {
    Vec3 radial = p.soup.pos[k] - p.axisPoint[k];
    radial.y = 0;
    return (Vec3{0, 0.15f, 0} + Normalize(radial) * 0.01f) * (1 - Smoothstep(0.0f, 0.35f, p.v[k]));
  };
  roll.area = [](const Part& p, size_t k) { return Falloff(std::fabs(p.v[k] - 0.12f), 0.2f); };
  return roll;
}

// Trousers spots: 0 the left hem rolled up the calf, 1 the waistband pulled down at the front
// right, 2 the right hem rolled up, 3 the waistband pulled down at the front left.
Spot TrousersSpot(int kind) {
  switch (kind) {
    case 0: return RollSpot(1);
    case 1: return EdgeSpot(0, 30.0f / 360, 0.09f, 1, 0.5f, {0, -0.07f, 0}, 0.0f);
    case 2: return RollSpot(2);
    default: return EdgeSpot(0, 1 - 30.0f / 360, 0.09f, 1, 0.5f, {0, -0.07f, 0}, 0.0f);
  }
}

Files Trousers(const Style& st) {
  const std::vector<Joint>& js = Joints();
  GarmentSpec g;
  g.name = st.name;
  g.file = st.file;
  g.color = st.color;
  g.reach = st.reach;
  g.offset = 0.007f;
  g.grow = 0.05f;
  g.lengthen = 0.05f;
  Field lower = Subset([](int t) { return t == kHips || t == kSpine || IsLegTag(t); });
  RayGrid pelvis = Rings(12, 64, 0.78f, 1.0f, 0.01f);
  Cast(pelvis, lower, g.offset, 0.4f);
  HullRings(pelvis, 0, pelvis.rows);
  static const float kPelvis[4] = {0, 0.7f, 1, 1};
  g.parts.push_back(Mesh(pelvis, kPelvis, false, 0));
  for (int s = 0; s < 2; ++s) {
    const int side = s == 0 ? -1 : 1;
    const int ul = s == 0 ? kUpperLegL : kUpperLegR;
    Field leg = Subset([side](int t) { return IsLegOf(t, side) && t != (side < 0 ? kFootL : kFootR); });
    Vec3 hip = js[ul].pos, knee = js[ul + 1].pos, ankle = js[ul + 2].pos;
    RayGrid lg = Rings(40, 32, st.hem, 0.9f, 0);
    int kneeRow = 0;
    for (int j = 0; j < lg.rows; ++j) {
      float y = lg.O(j, 0).y;
      Vec3 axis = y > knee.y ? Lerp(knee, hip, (y - knee.y) / (hip.y - knee.y)) : Lerp(ankle, knee, (y - ankle.y) / (knee.y - ankle.y));
      for (int i = 0; i < lg.cols; ++i) lg.O(j, i) = {axis.x, y, axis.z};
      if (y <= knee.y) kneeRow = j;
    }
    Cast(lg, leg, g.offset - 0.002f, 0.2f);  // inside the pelvis part where they meet
    HullRings(lg, 0, lg.rows);
    // Straight legs below the knee.
    for (int j = kneeRow; j >= 0; --j)
      for (int i = 0; i < lg.cols; ++i) lg.R(j, i) = std::max(lg.R(j, i), lg.R(j + 1, i) * 0.995f);
    RelaxColumns(lg, 4);
    static const float kLegL[4] = {0, 0, 0.49f, 0.68f}, kLegR[4] = {0.51f, 0, 1, 0.68f};
    g.parts.push_back(Mesh(lg, s == 0 ? kLegL : kLegR, false, 1 + s));
  }
  g.weights = [](const Part& p, size_t k) {
    Vec3 q = p.soup.pos[k];
    int side = p.id == 1 ? -1 : (p.id == 2 ? 1 : 0);
    if (side == 0) return BlendWeights(q, BodyModel().Dominant(q));
    // Each leg follows its own leg only.
    int ul = side < 0 ? kUpperLegL : kUpperLegR;
    int j = q.y > Joints()[ul + 1].pos.y + 0.02f ? ul : ul + 1;
    return BlendWeights(q, j);
  };
  for (int kind : st.spots) g.spots.push_back(TrousersSpot(kind));
  return BuildGarment(g);
}

// A dress strap slipped off the shoulder (part 1 the left strap, 2 the right).
Spot StrapSpot(int part) {
  const float sx = part == 1 ? -1.0f : 1.0f;
  Spot strap;
  strap.part = part;
  strap.delta = [sx](const Part& p, size_t k) {
    float a = std::sin(p.v[k] * kPi);
    return Vec3{0.075f * sx, -0.045f, 0} * (a * a);
  };
  strap.area = [](const Part& p, size_t k) { return std::sin(p.v[k] * kPi); };
  return strap;
}

// Dress spots: 0 the left strap slipped off the shoulder, 1 the hem caught up on the right,
// 2 the right strap slipped off, 3 the hem caught up on the left.
Spot DressSpot(int kind) {
  switch (kind) {
    case 0: return StrapSpot(1);
    case 1: return EdgeSpot(0, 0.25f, 0.12f, 0, 0.4f, {0, 0.14f, 0}, 0.02f);
    case 2: return StrapSpot(2);
    default: return EdgeSpot(0, 0.75f, 0.12f, 0, 0.4f, {0, 0.14f, 0}, 0.02f);
  }
}

Files Dress(const Style& st) {
  GarmentSpec g;
  g.name = st.name;
  g.file = st.file;
  g.color = st.color;
  g.reach = st.reach;
  g.offset = 0.009f;
  g.grow = 0.05f;
  g.lengthen = 0.07f;
  g.crumpleParts = {0};
  Field all = Subset([](int t) { return IsTorsoTag(t) || IsLegTag(t); });
  RayGrid dr = Rings(48, 72, st.hem, 1.31f, 0.01f);
  Cast(dr, all, g.offset, 0.4f);
  HullRings(dr, 0, dr.rows);
  Flare(dr, 0.86f, st.flare);
  RelaxColumns(dr, 6);
  static const float kDress[4] = {0, 0, 1, 0.8f};
  g.parts.push_back(Mesh(dr, kDress, false, 0));
  // Straps over the shoulders, front to back.
  Field torso = Subset([](int t) { return IsTorsoTag(t); });
  for (int s = 0; s < 2; ++s) {
    const float sx = s == 0 ? -1.0f : 1.0f;
    RayGrid strip;
    strip.ring = false;
    strip.Resize(22, 3);
    for (int j = 0; j < strip.rows; ++j) {
      float a = kPi * j / (strip.rows - 1);  // 0 at the front, pi at the back
      for (int i = 0; i < 3; ++i) {
        strip.O(j, i) = {sx * (0.07f + 0.009f * (i - 1)), 1.28f, 0.01f};
        strip.D(j, i) = {0, std::sin(a), -std::cos(a)};
      }
    }
    Cast(strip, torso, g.offset + 0.002f, 0.25f);
    static const float kStrapL[4] = {0, 0.82f, 0.49f, 1}, kStrapR[4] = {0.51f, 0.82f, 1, 1};
    g.parts.push_back(Mesh(strip, s == 0 ? kStrapL : kStrapR, true, 1 + s));
  }
  const float hem = st.hem;
  g.weights = [hem](const Part& p, size_t k) { return HangingWeights(p.soup.pos[k], 0.9f, hem); };
  for (int kind : st.spots) g.spots.push_back(DressSpot(kind));
  return BuildGarment(g);
}

enum class Family { kShirt, kSkirt, kTrousers, kDress };

Files Make(Family f, const Style& st) {
  switch (f) {
    case Family::kShirt: return Shirt(st);
    case Family::kSkirt: return Skirt(st);
    case Family::kTrousers: return Trousers(st);
    default: return Dress(st);
  }
}

// The levels' garments: level folder, role (the file's name), family, colour, hem, flare,
// sleeve, pull and spots. Later levels have more spots and longer pulls.
struct LevelGarment {
  const char* level;
  const char* role;
  Family family;
  std::array<float, 4> color;
  float hem, flare, sleeve, reach;
  std::vector<int> spots;
};

const std::vector<LevelGarment>& LevelGarments() {
  using F = Family;
  static const std::vector<LevelGarment> kTable = {
      {"tutorial-2", "top", F::kShirt, {0.96f, 0.94f, 0.9f, 1}, 0.89f, 0, 0.16f, 1.8f, {}},
      {"tutorial-2", "skirt", F::kSkirt, {0.4f, 0.45f, 0.75f, 1}, 0.55f, 0.3f, 0, 1.8f, {0, 1}},
      {"tutorial-3", "top", F::kShirt, {0.95f, 0.9f, 0.82f, 1}, 0.9f, 0, 0.15f, 1.8f, {}},
      {"tutorial-3", "skirt", F::kSkirt, {0.55f, 0.35f, 0.7f, 1}, 0.5f, 0.28f, 0, 1.8f, {}},
      {"game-1", "top", F::kShirt, {0.92f, 0.96f, 0.94f, 1}, 0.91f, 0, 0.14f, 1.85f, {0, 1}},
      {"game-1", "skirt", F::kSkirt, {0.3f, 0.4f, 0.6f, 1}, 0.57f, 0.32f, 0, 1.85f, {0, 1}},
      {"game-2", "top", F::kShirt, {0.9f, 0.95f, 0.98f, 1}, 0.88f, 0, 0.17f, 1.9f, {}},
      {"game-2", "trousers", F::kTrousers, {0.25f, 0.3f, 0.5f, 1}, 0.13f, 0, 0, 1.9f, {0, 1}},
      {"game-3", "top", F::kShirt, {0.98f, 0.85f, 0.85f, 1}, 0.9f, 0, 0.15f, 1.95f, {0, 1, 2}},
      {"game-3", "skirt", F::kSkirt, {0.2f, 0.3f, 0.55f, 1}, 0.6f, 0.36f, 0, 1.95f, {}},
      {"game-4", "dress", F::kDress, {0.85f, 0.35f, 0.4f, 1}, 0.46f, 0.34f, 0, 2.0f, {0, 1, 2}},
      {"game-5", "top", F::kShirt, {0.93f, 0.93f, 0.96f, 1}, 0.87f, 0, 0.19f, 2.0f, {0, 1, 2}},
      {"game-5", "skirt", F::kSkirt, {0.3f, 0.55f, 0.45f, 1}, 0.54f, 0.3f, 0, 2.0f, {0, 1, 2}},
      {"game-6", "top", F::kShirt, {0.95f, 0.92f, 0.75f, 1}, 0.9f, 0, 0.13f, 2.05f, {}},
      {"game-6", "trousers", F::kTrousers, {0.15f, 0.15f, 0.2f, 1}, 0.18f, 0, 0, 2.05f, {0, 1, 2}},
      {"game-7", "dress", F::kDress, {0.3f, 0.45f, 0.8f, 1}, 0.52f, 0.26f, 0, 2.1f, {0, 1, 2, 3}},
      {"game-8", "top", F::kShirt, {0.98f, 0.97f, 0.93f, 1}, 0.86f, 0, 0.18f, 2.1f, {0, 1, 2, 3}},
      {"game-8", "skirt", F::kSkirt, {0.7f, 0.2f, 0.3f, 1}, 0.58f, 0.3f, 0, 2.1f, {0, 1, 2}},
      {"game-9", "dress", F::kDress, {0.9f, 0.75f, 0.35f, 1}, 0.48f, 0.36f, 0, 2.15f, {0, 1, 2, 3}},
      {"game-10", "top", F::kShirt, {0.88f, 0.95f, 0.88f, 1}, 0.89f, 0, 0.16f, 2.2f, {0, 1, 2, 3}},
      {"game-10", "trousers", F::kTrousers, {0.45f, 0.35f, 0.25f, 1}, 0.18f, 0, 0, 2.05f, {0, 1, 2, 3}},
      {"bonus-1", "top", F::kShirt, {0.98f, 0.88f, 0.92f, 1}, 0.9f, 0, 0.15f, 2.0f, {0, 1, 2}},
      {"bonus-1", "skirt", F::kSkirt, {0.95f, 0.55f, 0.6f, 1}, 0.52f, 0.34f, 0, 2.0f, {0, 2, 3}},
      {"bonus-2", "dress", F::kDress, {0.55f, 0.75f, 0.45f, 1}, 0.5f, 0.3f, 0, 2.05f, {0, 1, 2}},
      {"bonus-3", "top", F::kShirt, {0.9f, 0.9f, 0.95f, 1}, 0.88f, 0, 0.17f, 2.1f, {}},
      {"bonus-3", "trousers", F::kTrousers, {0.6f, 0.25f, 0.3f, 1}, 0.2f, 0, 0, 2.1f, {0, 2, 3}},
      {"bonus-4", "top", F::kShirt, {0.85f, 0.9f, 1.0f, 1}, 0.87f, 0, 0.18f, 2.2f, {0, 1, 2, 3}},
      {"bonus-4", "skirt", F::kSkirt, {0.35f, 0.3f, 0.6f, 1}, 0.56f, 0.3f, 0, 2.2f, {0, 1, 2, 3}},
  };
  return kTable;
}

Style LevelStyle(const LevelGarment& lg) {
  Style st;
  st.name = std::string(lg.level) + "-" + lg.role;
  st.file = std::string("levels/") + lg.level + "/" + lg.role;
  st.color = lg.color;
  st.hem = lg.hem;
  st.flare = lg.flare;
  st.sleeve = lg.sleeve;
  st.reach = lg.reach;
  st.spots = lg.spots;
  return st;
}

}  // namespace

Files MakeGarments() {
  // The base files first, then the levels' files in table order.
  std::vector<std::pair<Family, Style>> jobs = {
      {Family::kShirt, {"Shirt", "shirt", {0.93f, 0.93f, 0.96f, 1}, 0.9f, 0, 0.15f, 1.8f, {0, 1}}},
      {Family::kSkirt, {"Skirt", "skirt", {0.86f, 0.3f, 0.45f, 1}, 0.56f, 0.32f, 0.15f, 1.8f, {0, 1}}},
      {Family::kTrousers, {"Trousers", "trousers", {0.2f, 0.27f, 0.48f, 1}, 0.13f, 0, 0.15f, 1.8f, {0, 1}}},
      {Family::kDress, {"Dress", "dress", {0.36f, 0.62f, 0.86f, 1}, 0.5f, 0.3f, 0.15f, 1.8f, {0, 1}}},
  };
  for (const LevelGarment& lg : LevelGarments()) jobs.emplace_back(lg.family, LevelStyle(lg));
  // Every garment is independent: made on a few threads, kept in order.
  std::vector<Files> made(jobs.size());
  ParallelFor(jobs.size(), [&](size_t i) { made[i] = Make(jobs[i].first, jobs[i].second); });
  Files out;
  for (Files& files : made)
    for (auto& f : files) out.push_back(std::move(f));
  return out;
}

}  // namespace contentgen
