#pragma once
// A bounding-volume hierarchy over a triangle soup, for ray casts against mesh colliders. Built once
// per mesh (binned surface-area heuristic, a few triangles per leaf), then read only; a cast visits
// the nearer child first and skips boxes beyond the best hit so far.
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

namespace engine::physics_internal {

struct TriangleHit {
  float t = 0;       // ray parameter
  float u = 0, v = 0;  // weights of corners 1 and 2 (corner 0 has 1 - u - v)
  int triangle = -1;   // number in the source index list (index / 3)
  Vector3 faceNormal;  // cross(v1 - v0, v2 - v0), not normalised
};

class TriangleBvh {
 public:
  // Three indices per triangle. Triangles with an index outside `vertices` or a corner that is not
  // finite are left out; the others keep their numbers.
  void Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
  void Clear();

  // The nearest triangle hit with 0 ≤ t ≤ maxT along origin + t × direction (any length of
  // direction), either side of the triangle.
  bool Raycast(Vector3 origin, Vector3 direction, float maxT, TriangleHit* hit) const;

  bool empty() const { return tris_.empty(); }
  int triangleCount() const { return static_cast<int>(tris_.size()); }
  int nodeCount() const { return static_cast<int>(nodes_.size()); }
  // Box around every triangle kept (zero without any).
  Bounds bounds() const;

 private:
  struct Node {
    Vector3 min;
    int first;  // leaf: first triangle; inner node: index of the right child (the left is next)
    Vector3 max;
    int count;  // triangles of a leaf; 0 for an inner node
  };
  struct Tri {
    Vector3 v0, e1, e2;
    int index;
  };

  std::vector<Node> nodes_;
  std::vector<Tri> tris_;
};

}  // namespace engine::physics_internal
