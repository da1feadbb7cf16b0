/*
 * Models solids as signed distances, negative inside, and meshes them. Constructors such as
 * Capsule fill a Prim, SdfModel::Add gives it a bounding sphere, and SdfModel::Eval folds the list
 * in the order of adding, so reordering primitives changes the shape. The functions that take a
 * Field know nothing of SdfModel. Blended or squashed primitives give only approximate distances,
 * so SurfaceNets and PushOut approach the surface in several steps.
 */
#include "tools/contentgen/Sdf.h"

#include <array>
#include <cstdint>

#include "tools/contentgen/MeshBuilder.h"

namespace contentgen {

namespace {

// Equals the plain minimum once a and b differ by k or more, and dips k/4 below it where they are
// equal: a = b = 0 with k = 0.04 gives -0.01, the fillet at a seam. The early return keeps k = 0
// out of the division.
float SmoothMin(float a, float b, float k) {
  if (k <= 0) return std::min(a, b);
  float h = std::max(k - std::fabs(a - b), 0.0f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

float SmoothMax(float a, float b, float k) { return -SmoothMin(-a, -b, k); }

}  // namespace

float Prim::Eval(Vec3 p) const {
  if (squash.x == 1 && squash.y == 1 && squash.z == 1) return EvalUnsquashed(p);
  // Scaling by the smallest factor keeps the distance from being overestimated. With a sphere of
  // radius 0.1 squashed to 0.5 in y, a point 0.1 above the centre maps to 0.2 and yields 0.1 * 0.5
  // = 0.05, which is exact; sideways the result comes out too small.
  Vec3 q = a + Vec3{(p.x - a.x) / squash.x, (p.y - a.y) / squash.y, (p.z - a.z) / squash.z};
  return EvalUnsquashed(q) * std::min({squash.x, squash.y, squash.z});
}

Prim Squashed(Prim p, Vec3 squash) {
  p.squash = squash;
  return p;
}

float Prim::EvalUnsquashed(Vec3 p) const {
  switch (kind) {
    case PrimKind::Ellipsoid: {
      Vec3 q = p - a;
      Vec3 s{q.x / radii.x, q.y / radii.y, q.z / radii.z};
      Vec3 s2{s.x / radii.x, s.y / radii.y, s.z / radii.z};
      float k0 = Length(s), k1 = Length(s2);
      // At the centre both lengths reach 0 and the quotient below would be 0/0.
      if (k1 < 1e-9f) return -std::min({radii.x, radii.y, radii.z});
      return k0 * (k0 - 1.0f) / k1;
    }
    case PrimKind::Capsule: {
      float t = 0;
      float d = SegmentDistance(p, a, b, &t);
      return d - Lerp(ra, rb, t);
    }
    case PrimKind::RoundBox: {
      Vec3 q = p - a;
      // The box shrinks by the rounding and the final - ra grows it back, so radii stays the outer
      // size: half extent 0.1 with rounding 0.02 gives e = 0.02 on a face, hence distance 0.
      Vec3 e{std::fabs(q.x) - (radii.x - ra), std::fabs(q.y) - (radii.y - ra), std::fabs(q.z) - (radii.z - ra)};
      Vec3 pos{std::max(e.x, 0.0f), std::max(e.y, 0.0f), std::max(e.z, 0.0f)};
      return Length(pos) + std::min(std::max({e.x, e.y, e.z}), 0.0f) - ra;
    }
    case PrimKind::Torus: {
      Vec3 v = p - a;
      float h = Dot(v, b);
      float radial = Length(v - b * h);
      return std::sqrt((radial - ra) * (radial - ra) + h * h) - rb;
    }
  }
  return 1e9f;
}

Prim Ellipsoid(Vec3 c, Vec3 r, float blend, int tag) {
  Prim p;
  p.kind = PrimKind::Ellipsoid;
  p.a = c;
  p.radii = r;
  p.blend = blend;
  p.tag = tag;
  return p;
}

Prim Sphere(Vec3 c, float r, float blend, int tag) { return Ellipsoid(c, {r, r, r}, blend, tag); }

Prim Capsule(Vec3 a, Vec3 b, float ra, float rb, float blend, int tag) {
  Prim p;
  p.kind = PrimKind::Capsule;
  p.a = a;
  p.b = b;
  p.ra = ra;
  p.rb = rb;
  p.blend = blend;
  p.tag = tag;
  return p;
}

Prim RoundBox(Vec3 c, Vec3 halfExtents, float rounding, float blend, int tag) {
  Prim p;
  p.kind = PrimKind::RoundBox;
  p.a = c;
  p.radii = halfExtents;
  p.ra = rounding;
  p.blend = blend;
  p.tag = tag;
  return p;
}

Prim Torus(Vec3 c, Vec3 axis, float major, float minor, float blend, int tag) {
  Prim p;
  p.kind = PrimKind::Torus;
  p.a = c;
  p.b = Normalize(axis);
  p.ra = major;
  p.rb = minor;
  p.blend = blend;
  p.tag = tag;
  return p;
}

Prim Carve(Prim p) {
  p.subtract = true;
  return p;
}

// Eval culls by centre and bound, so primitives have to enter through here or already carry both,
// as in Subset. A carve cuts only what was added before it.
void SdfModel::Add(Prim p) {
  switch (p.kind) {
    case PrimKind::Ellipsoid:
      p.centre = p.a;
      p.bound = std::max({p.radii.x, p.radii.y, p.radii.z});
      break;
    case PrimKind::Capsule:
      p.centre = (p.a + p.b) * 0.5f;
      p.bound = Length(p.b - p.a) * 0.5f + std::max(p.ra, p.rb);
      break;
    case PrimKind::RoundBox:
      p.centre = p.a;
      p.bound = Length(p.radii);
      break;
    case PrimKind::Torus:
      p.centre = p.a;
      p.bound = p.ra + p.rb;
      break;
  }
  prims_.push_back(p);
}

float SdfModel::Eval(Vec3 p) const {
  float acc = 1e9f;
  for (const Prim& q : prims_) {
    // The ellipsoid estimate is not a true distance; the bound is padded for it.
    float lower = Length(p - q.centre) - q.bound * 1.3f;
    if (!q.subtract) {
      // Beyond this gap SmoothMin would hand back acc unchanged, so the evaluation can be skipped.
      if (lower > acc + q.blend) continue;
      acc = SmoothMin(acc, q.Eval(p), q.blend);
    } else {
      // A carve matters only while the point is near it: with acc = -0.05 and blend = 0.01, one
      // farther than 0.06 is skipped. Before the first union acc is 1e9, so a leading carve does
      // nothing.
      if (lower > q.blend - acc) continue;
      acc = SmoothMax(acc, -q.Eval(p), q.blend);
    }
  }
  return std::max(acc, floorY - p.y);
}

// Compares raw distances without blends, carves or the floor. The earlier primitive wins a tie,
// and a model without unions gives -1.
int SdfModel::Dominant(Vec3 p) const {
  int best = -1;
  float bestD = 1e9f;
  for (const Prim& q : prims_) {
    if (q.subtract) continue;
    float d = q.Eval(p);
    if (d < bestD) {
      bestD = d;
      best = q.tag;
    }
  }
  return best;
}

SdfModel SdfModel::Subset(const std::function<bool(int tag)>& keep) const {
  SdfModel m;
  m.floorY = floorY;
  for (const Prim& q : prims_)
    if (keep(q.tag)) m.prims_.push_back(q);
  return m;
}

Vec3 Gradient(const Field& f, Vec3 p, float eps) {
  return Vec3{f({p.x + eps, p.y, p.z}) - f({p.x - eps, p.y, p.z}), f({p.x, p.y + eps, p.z}) - f({p.x, p.y - eps, p.z}),
              f({p.x, p.y, p.z + eps}) - f({p.x, p.y, p.z - eps})} /
         (2 * eps);
}

Soup SurfaceNets(const Field& f, Vec3 boxMin, Vec3 boxMax, float h) {
  // One more sample than cells, rounded up so the grid reaches boxMax: a side of 1.0 with h = 0.3
  // gets 5 samples, the last at 1.2.
  const int nx = static_cast<int>(std::ceil((boxMax.x - boxMin.x) / h)) + 1;
  const int ny = static_cast<int>(std::ceil((boxMax.y - boxMin.y) / h)) + 1;
  const int nz = static_cast<int>(std::ceil((boxMax.z - boxMin.z) / h)) + 1;
  auto at = [&](int i, int j, int k) { return Vec3{boxMin.x + i * h, boxMin.y + j * h, boxMin.z + k * h}; };
  auto id = [&](int i, int j, int k) { return static_cast<size_t>(i) + static_cast<size_t>(nx) * (j + static_cast<size_t>(ny) * k); };

  std::vector<float> value(static_cast<size_t>(nx) * ny * nz);
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) value[id(i, j, k)] = f(at(i, j, k));

  static const int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  static const int kEdge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

  Soup soup;
  std::vector<int32_t> cellVertex(static_cast<size_t>(nx) * ny * nz, -1);
  for (int k = 0; k + 1 < nz; ++k)
    for (int j = 0; j + 1 < ny; ++j)
      for (int i = 0; i + 1 < nx; ++i) {
        float v[8];
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          v[c] = value[id(i + kCorner[c][0], j + kCorner[c][1], k + kCorner[c][2])];
          inside += v[c] < 0 ? 1 : 0;
        }
        if (inside == 0 || inside == 8) continue;
        Vec3 sum;
        int count = 0;
        for (const auto& e : kEdge) {
          float a = v[e[0]], b = v[e[1]];
          if ((a < 0) == (b < 0)) continue;
          // The signs differ, so a - b is not 0; a = -0.01 and b = 0.03 give t = 0.25.
          float t = a / (a - b);
          Vec3 pa = at(i + kCorner[e[0]][0], j + kCorner[e[0]][1], k + kCorner[e[0]][2]);
          Vec3 pb = at(i + kCorner[e[1]][0], j + kCorner[e[1]][1], k + kCorner[e[1]][2]);
          sum += Lerp(pa, pb, t);
          ++count;
        }
        Vec3 p = sum / static_cast<float>(count);
        // Onto the surface: a couple of Newton steps, kept near the cell.
        Vec3 start = p;
        for (int step = 0; step < 3; ++step) {
          Vec3 g = Gradient(f, p);
          float g2 = Dot(g, g);
          if (g2 < 1e-8f) break;
          p = p - g * (f(p) / g2);
        }
        // A vertex that ran off to another part of the surface would fold the mesh, so it falls
        // back to the averaged crossing.
        if (Length(p - start) > h) p = start;
        cellVertex[id(i, j, k)] = static_cast<int32_t>(soup.pos.size());
        soup.pos.push_back(p);
        soup.nrm.push_back(Normalize(Gradient(f, p)));
      }

  // Takes the four cell vertices in order around a crossed grid edge. Swapping b and d reverses
  // the winding when the diagonals' cross product points against outward; the split then follows
  // the shorter diagonal.
  auto quad = [&](int32_t a, int32_t b, int32_t c, int32_t d, Vec3 outward) {
    if (a < 0 || b < 0 || c < 0 || d < 0) return;
    Vec3 pa = soup.pos[a], pb = soup.pos[b], pc = soup.pos[c], pd = soup.pos[d];
    Vec3 n = Cross(pc - pa, pd - pb);
    if (Dot(n, outward) < 0) {
      std::swap(b, d);
      std::swap(pb, pd);
    }
    if (Length(pc - pa) <= Length(pd - pb)) {
      soup.AddTriangle(a, b, c, 0);
      soup.AddTriangle(a, c, d, 0);
    } else {
      soup.AddTriangle(a, b, d, 0);
      soup.AddTriangle(b, c, d, 0);
    }
  };
  // Starting at 1 ensures that the cells at i - 1, j - 1 and k - 1 exist. Crossings in the first
  // layer get no quads, so without a margin between shape and box the mesh stays open there.
  for (int k = 1; k + 1 < nz; ++k)
    for (int j = 1; j + 1 < ny; ++j)
      for (int i = 1; i + 1 < nx; ++i) {
        bool in0 = value[id(i, j, k)] < 0;
        // Edge along x to (i+1, j, k): the four cells around it.
        if (in0 != (value[id(i + 1, j, k)] < 0))
          quad(cellVertex[id(i, j - 1, k - 1)], cellVertex[id(i, j, k - 1)], cellVertex[id(i, j, k)],
               cellVertex[id(i, j - 1, k)], Vec3{in0 ? 1.0f : -1.0f, 0, 0});
        if (in0 != (value[id(i, j + 1, k)] < 0))
          quad(cellVertex[id(i - 1, j, k - 1)], cellVertex[id(i, j, k - 1)], cellVertex[id(i, j, k)],
               cellVertex[id(i - 1, j, k)], Vec3{0, in0 ? 1.0f : -1.0f, 0});
        if (in0 != (value[id(i, j, k + 1)] < 0))
          quad(cellVertex[id(i - 1, j - 1, k)], cellVertex[id(i, j - 1, k)], cellVertex[id(i, j, k)],
               cellVertex[id(i - 1, j, k)], Vec3{0, 0, in0 ? 1.0f : -1.0f});
      }
  return soup;
}

// Samples lie 0.002 apart, so a thinner layer can slip between two of them. Twelve halvings narrow
// the bracket to about 5e-7; if tmax is already inside, tmax itself is returned.
float OuterHit(const Field& f, Vec3 o, Vec3 dir, float offset, float tmax) {
  const float step = 0.002f;
  float prev = tmax;
  for (float t = tmax; t >= 0; t -= step) {
    if (f(o + dir * t) < offset) {
      // Bisect between t (inside) and prev (outside).
      float lo = t, hi = prev;
      for (int i = 0; i < 12; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (f(o + dir * mid) < offset) lo = mid;
        else hi = mid;
      }
      return (lo + hi) * 0.5f;
    }
    prev = t;
  }
  return 0;
}

Vec3 PushOut(const Field& f, Vec3 p, float offset) {
  for (int i = 0; i < 8; ++i) {
    float d = f(p);
    if (d >= offset) return p;
    // The extra 1e-4 carries p just past the offset, so rounding doesn't leave it short. After
    // eight steps the last p is returned without another check.
    p += Normalize(Gradient(f, p)) * (offset - d + 1e-4f);
  }
  return p;
}

}  // namespace contentgen
