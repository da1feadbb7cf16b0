#pragma once
// Signed distance fields built from smooth primitives, and the surface-nets mesher that turns a
// field into a welded triangle mesh. Bodies, heads, hair, shoes and bags are modelled this way:
// ellipsoids and tapered capsules blended with a smooth minimum give one seamless skin.
#include <functional>
#include <string>
#include <vector>

#include "tools/contentgen/Geometry.h"

namespace contentgen {

struct Soup;

enum class PrimKind { Ellipsoid, Capsule, RoundBox, Torus };

struct Prim {
  PrimKind kind = PrimKind::Ellipsoid;
  Vec3 a, b;          // centre (a) or segment ends (a, b); torus axis in b
  Vec3 radii;         // ellipsoid radii, box half extents
  float ra = 0, rb = 0;  // capsule end radii; torus major (ra) and minor (rb) radius; box rounding (ra)
  float blend = 0;    // smooth-union (or subtraction) width with everything before it
  bool subtract = false;
  int tag = -1;       // what the primitive belongs to (a joint for bodies)
  Vec3 squash{1, 1, 1};  // per-axis scale about `a` (flattened hands, soles)
  Vec3 centre;        // bounding sphere, filled by SdfModel::Add
  float bound = 0;

  float Eval(Vec3 p) const;
  float EvalUnsquashed(Vec3 p) const;
};

Prim Squashed(Prim p, Vec3 squash);

Prim Ellipsoid(Vec3 c, Vec3 r, float blend, int tag);
Prim Sphere(Vec3 c, float r, float blend, int tag);
Prim Capsule(Vec3 a, Vec3 b, float ra, float rb, float blend, int tag);
Prim RoundBox(Vec3 c, Vec3 halfExtents, float rounding, float blend, int tag);
Prim Torus(Vec3 c, Vec3 axis, float major, float minor, float blend, int tag);
Prim Carve(Prim p);  // the same primitive, subtracted

// Primitives folded in order with smooth unions and subtractions, cut by a floor plane.
class SdfModel {
 public:
  void Add(Prim p);
  float Eval(Vec3 p) const;
  // Tag of the union primitive nearest to p (its own distance smallest).
  int Dominant(Vec3 p) const;
  // A model of only the primitives whose tag passes `keep` (the floor is kept).
  SdfModel Subset(const std::function<bool(int tag)>& keep) const;
  float floorY = -1e9f;  // nothing below this height
  const std::vector<Prim>& prims() const { return prims_; }

 private:
  std::vector<Prim> prims_;
};

using Field = std::function<float(Vec3)>;

Vec3 Gradient(const Field& f, Vec3 p, float eps = 0.0005f);

// Mesh of the zero level of `f` inside the box, one vertex per surface cell of size h, moved onto
// the surface; normals from the gradient; triangles counter-clockwise seen from outside.
Soup SurfaceNets(const Field& f, Vec3 boxMin, Vec3 boxMax, float h);

// Ray marching for garments: the outermost point along o + t·dir (t in [0, tmax]) where
// f < offset, found from outside inwards; 0 when the ray never meets the field.
float OuterHit(const Field& f, Vec3 o, Vec3 dir, float offset, float tmax);
// Moves p out along the gradient until f(p) ≥ offset (cloth that must not sink into the skin).
Vec3 PushOut(const Field& f, Vec3 p, float offset);

}  // namespace contentgen
