/*
 * Builds a box tree over a mesh's triangles and finds the nearest one a ray hits. Build filters
 * the triangles, then splits ranges of one array in place, writing nodes depth first with the left
 * child straight after its parent. Once the order is settled the triangles are copied in it, so a
 * leaf needs just a start and a count. Raycast walks those two arrays with a fixed stack and
 * changes neither; before Build it simply reports no hit.
 */
#include "engine/physics/internal/TriangleBvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_internal {

namespace {

constexpr int kBins = 16;
constexpr int kMaxLeaf = 4;
// Below this depth nodes are split at the median, which bounds the depth (and the cast's stack)
// whatever the surface-area splits did above.
constexpr int kSahDepth = 64;
// One sibling waits per level at most. Past 64 levels the halving of an int-sized triangle count
// adds about 28 more before leaves of four, so 128 entries suffice.
constexpr int kStackSize = 128;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Inline on purpose: the build spends most of its time growing boxes.
inline Vector3 Min3(Vector3 a, Vector3 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z}; }
inline Vector3 Max3(Vector3 a, Vector3 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z}; }

// Starts inside out, so the first Grow sets both corners and growing by an empty box changes
// nothing.
struct Box {
  Vector3 mn{kInf, kInf, kInf};
  Vector3 mx{-kInf, -kInf, -kInf};
  void Grow(Vector3 p) {
    mn = Min3(mn, p);
    mx = Max3(mx, p);
  }
  void Grow(const Box& b) {
    mn = Min3(mn, b.mn);
    mx = Max3(mx, b.mx);
  }
  // Half is enough, as the costs are only compared: a 2 × 3 × 4 box gives 6 + 12 + 8 = 26. An
  // empty box has infinite corners and must give 0 instead.
  float HalfArea() const {
    if (mx.x < mn.x) return 0;
    Vector3 e = mx - mn;
    return e.x * e.y + e.y * e.z + e.z * e.x;
  }
};

struct Prim {
  Box box;
  Vector3 centroid;
  int tri;
};

// A range [begin, end) of the triangle array still waiting to become a node; parent is -1 for the
// root.
struct Work {
  int begin, end, parent, depth;
  bool right;
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void TriangleBvh::Clear() {
  nodes_.clear();
  tris_.clear();
}

void TriangleBvh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
  Clear();
  const int vertexCount = static_cast<int>(vertices.size());
  const int triCount = static_cast<int>(indices.size() / 3);
  std::vector<Prim> prims;
  prims.reserve(triCount);
  for (int t = 0; t < triCount; ++t) {
    int a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
    // The indices are checked before they are used to read a vertex. A skipped triangle leaves the
    // later ones' numbers alone, because p.tri holds t and not the place in prims.
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    Vector3 p0 = vertices[a], p1 = vertices[b], p2 = vertices[c];
    if (!Finite(p0) || !Finite(p1) || !Finite(p2)) continue;
    Prim p;
    p.box.Grow(p0);
    p.box.Grow(p1);
    p.box.Grow(p2);
    p.centroid = (p0 + p1 + p2) * (1.0f / 3.0f);
    p.tri = t;
    prims.push_back(p);
  }
  if (prims.empty()) return;

  nodes_.reserve(prims.size() / 2 + 1);
  std::vector<Work> work;
  work.push_back({0, static_cast<int>(prims.size()), -1, 0, false});
  while (!work.empty()) {
    Work w = work.back();
    work.pop_back();
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    // A right child's place is known only now, after the whole left subtree has been written.
    // Nodes are reached by index, because push_back may move them.
    if (w.right) nodes_[w.parent].first = index;

    Box box, centroids;
    for (int i = w.begin; i < w.end; ++i) {
      box.Grow(prims[i].box);
      centroids.Grow(prims[i].centroid);
    }
    nodes_[index].min = box.mn;
    nodes_[index].max = box.mx;
    const int count = w.end - w.begin;
    if (count <= kMaxLeaf) {
      nodes_[index].first = w.begin;
      nodes_[index].count = count;
      continue;
    }

    Vector3 extent = centroids.mx - centroids.mn;
    int axis = 0;
    if (extent.y > extent[axis]) axis = 1;
    if (extent.z > extent[axis]) axis = 2;
    const float lo = centroids.mn[axis], span = extent[axis];

    int mid = -1;
    // With all centroids in one spot no plane can part them, so the median below takes over.
    if (span > 0 && w.depth < kSahDepth) {
      // Binned surface-area heuristic along the widest axis of the centroids.
      int binCount[kBins] = {};
      Box binBox[kBins];
      const float scale = kBins / span;
      auto binOf = [&](const Prim& p) {
        // With lo 0 and span 8 the scale is 2: a centroid at 3 falls in bin 6, and one at 8 would
        // give 16, which the clamp brings back to 15.
        int b = static_cast<int>((p.centroid[axis] - lo) * scale);
        return std::clamp(b, 0, kBins - 1);
      };
      for (int i = w.begin; i < w.end; ++i) {
        int b = binOf(prims[i]);
        ++binCount[b];
        binBox[b].Grow(prims[i].box);
      }
      float rightArea[kBins];
      int rightCount[kBins];
      Box acc;
      int n = 0;
      // Sweeps from the right, so that rightArea[b] and rightCount[b] cover bins b to 15. Entry 0
      // stays unset and unread, as the left side keeps at least bin 0.
      for (int b = kBins - 1; b > 0; --b) {
        acc.Grow(binBox[b]);
        n += binCount[b];
        rightArea[b] = acc.HalfArea();
        rightCount[b] = n;
      }
      acc = Box();
      n = 0;
      float bestCost = kInf;
      int bestSplit = -1;  // bins 0..bestSplit go left
      for (int b = 0; b < kBins - 1; ++b) {
        acc.Grow(binBox[b]);
        n += binCount[b];
        if (n == 0 || rightCount[b + 1] == 0) continue;
        // Triangle count times box area on each side stands for the expected work; the parent's
        // area is the same for every candidate and is left out.
        float cost = n * acc.HalfArea() + rightCount[b + 1] * rightArea[b + 1];
        if (cost < bestCost) {
          bestCost = cost;
          bestSplit = b;
        }
      }
      if (bestSplit >= 0) {
        auto it = std::partition(prims.begin() + w.begin, prims.begin() + w.end,
                                 [&](const Prim& p) { return binOf(p) <= bestSplit; });
        mid = static_cast<int>(it - prims.begin());
        if (mid == w.begin || mid == w.end) mid = -1;
      }
    }
    if (mid < 0) {
      // A range here has at least five triangles, so both halves get some: five split into 2 and
      // 3.
      mid = w.begin + count / 2;
      std::nth_element(prims.begin() + w.begin, prims.begin() + mid, prims.begin() + w.end,
                       [axis](const Prim& a, const Prim& b) { return a.centroid[axis] < b.centroid[axis]; });
    }
    nodes_[index].count = 0;
    // Left is taken next, so it lands right after its parent.
    work.push_back({mid, w.end, index, w.depth + 1, true});
    work.push_back({w.begin, mid, index, w.depth + 1, false});
  }

  tris_.resize(prims.size());
  for (size_t k = 0; k < prims.size(); ++k) {
    int t = prims[k].tri;
    Vector3 p0 = vertices[indices[3 * t]], p1 = vertices[indices[3 * t + 1]], p2 = vertices[indices[3 * t + 2]];
    tris_[k] = {p0, p1 - p0, p2 - p0, t};
  }
}

Bounds TriangleBvh::bounds() const {
  Bounds b;
  if (!nodes_.empty()) b.SetMinMax(nodes_[0].min, nodes_[0].max);
  return b;
}

namespace {

// Entry distance of the ray into a node's box, when it enters before `limit`.
inline bool EnterBox(Vector3 mn, Vector3 mx, Vector3 o, Vector3 inv, float limit, float* tEnter) {
  float tx1 = (mn.x - o.x) * inv.x, tx2 = (mx.x - o.x) * inv.x;
  float ty1 = (mn.y - o.y) * inv.y, ty2 = (mx.y - o.y) * inv.y;
  float tz1 = (mn.z - o.z) * inv.z, tz2 = (mx.z - o.z) * inv.z;
  // The 0 makes an origin inside the box enter at 0 and turns away boxes behind the ray.
  float tmin = std::max(std::max(std::min(tx1, tx2), std::min(ty1, ty2)), std::max(std::min(tz1, tz2), 0.0f));
  float tmax = std::min(std::min(std::max(tx1, tx2), std::max(ty1, ty2)), std::max(tz1, tz2));
  // A little slack so that triangles lying on a box face are not lost to rounding.
  tmax = std::min(tmax * 1.0000005f + 1e-7f, limit);
  *tEnter = tmin;
  return tmin <= tmax;
}

}  // namespace

bool TriangleBvh::Raycast(Vector3 o, Vector3 d, float maxT, TriangleHit* hit) const {
  // Written as a negation so that a NaN maxT is refused as well; infinity is accepted.
  if (nodes_.empty() || !(maxT >= 0)) return false;
  Vector3 inv;
  for (int i = 0; i < 3; ++i) {
    // A tiny stand-in for a zero component keeps the slab products finite (no 0 × ∞).
    float di = std::fabs(d[i]) < 1e-30f ? std::copysign(1e-30f, d[i]) : d[i];
    inv[i] = 1.0f / di;
  }

  float best = maxT;
  bool found = false;
  struct Entry {
    int node;
    float t;
  };
  Entry stack[kStackSize];
  int sp = 0;
  float t0;
  if (!EnterBox(nodes_[0].min, nodes_[0].max, o, inv, best, &t0)) return false;
  int node = 0;
  for (;;) {
    const Node& n = nodes_[node];
    if (n.count > 0) {
      for (int i = n.first, end = n.first + n.count; i < end; ++i) {
        const Tri& tri = tris_[i];
        // Möller–Trumbore, both sides; the negated tests also turn away NaNs.
        Vector3 p = Vector3::Cross(d, tri.e2);
        float det = Vector3::Dot(tri.e1, p);
        if (std::fabs(det) < 1e-30f) continue;
        float invDet = 1.0f / det;
        Vector3 s = o - tri.v0;
        float u = Vector3::Dot(s, p) * invDet;
        if (!(u >= 0.0f && u <= 1.0f)) continue;
        Vector3 q = Vector3::Cross(s, tri.e1);
        float v = Vector3::Dot(d, q) * invDet;
        if (!(v >= 0.0f && u + v <= 1.0f)) continue;
        float t = Vector3::Dot(tri.e2, q) * invDet;
        // The first hit may lie exactly at maxT; after that an equal distance keeps the earlier
        // triangle.
        if (!(t >= 0.0f && t <= best) || (found && t == best)) continue;
        best = t;
        found = true;
        hit->t = t;
        hit->u = u;
        hit->v = v;
        hit->triangle = tri.index;
        hit->faceNormal = Vector3::Cross(tri.e1, tri.e2);
      }
    } else {
      int left = node + 1, right = n.first;
      float tl, tr;
      bool hl = EnterBox(nodes_[left].min, nodes_[left].max, o, inv, best, &tl);
      bool hr = EnterBox(nodes_[right].min, nodes_[right].max, o, inv, best, &tr);
      if (hl && hr) {
        if (tr < tl) {
          std::swap(left, right);
          std::swap(tl, tr);
        }
        // The farther child waits with its entry distance. If it was pushed at 7 while best was 10
        // and a hit is then found at 5, the loop below drops it unopened.
        stack[sp++] = {right, tr};
        node = left;
        continue;
      }
      if (hl || hr) {
        node = hl ? left : right;
        continue;
      }
    }
    // Next waiting node that can still hold something nearer.
    bool next = false;
    while (sp > 0) {
      Entry e = stack[--sp];
      if (e.t <= best) {
        node = e.node;
        next = true;
        break;
      }
    }
    if (!next) break;
  }
  return found;
}

}  // namespace engine::physics_internal
