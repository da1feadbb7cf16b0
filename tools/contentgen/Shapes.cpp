/*
 * Builds simple solids as triangle soups, with most round shapes resting on one routine. Cylinder
 * and Ball only prepare a profile for LatheAt, and Strut makes a Cylinder at the origin before
 * turning and moving it into place. Box writes its own faces, since its normals must stay flat.
 */
#include "tools/contentgen/Shapes.h"

#include <cmath>

namespace contentgen {

Soup Box(Vec3 lo, Vec3 hi, int slot) {
  Soup s;
  const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  struct Face {
    int v[4];
    Vec3 n;
  };
  // Corners run counter-clockwise seen from outside, which holds only while lo is below hi on each
  // axis.
  const Face faces[6] = {{{0, 3, 2, 1}, {0, 0, -1}}, {{5, 6, 7, 4}, {0, 0, 1}}, {{4, 7, 3, 0}, {-1, 0, 0}},
                         {{1, 2, 6, 5}, {1, 0, 0}},  {{3, 7, 6, 2}, {0, 1, 0}}, {{4, 0, 1, 5}, {0, -1, 0}}};
  for (const Face& f : faces) {
    uint32_t base = static_cast<uint32_t>(s.size());
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) s.AddVertex(c[f.v[k]], f.n, uv[k]);
    s.AddTriangle(base, base + 1, base + 2, slot);
    s.AddTriangle(base, base + 2, base + 3, slot);
  }
  return s;
}

// The profile needs at least two points and has to run from bottom to top, or the triangles face
// inwards.
Soup LatheAt(Vec3 at, const std::vector<Vec2>& profile, int slot, int segments) {
  Soup s;
  const int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i <= segments; ++i) {
      // The last column repeats the first so that u can reach 1; the modulo gives both exactly the
      // same position, which sin(2 * kPi) in floats would not.
      const float a = 2 * kPi * static_cast<float>(i % segments) / segments;
      s.AddVertex({at.x + profile[j].x * std::sin(a), at.y + profile[j].y, at.z - profile[j].x * std::cos(a)}, {0, 1, 0},
                  {static_cast<float>(i) / segments, static_cast<float>(j) / (rows - 1)});
    }
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i < segments; ++i) {
      uint32_t a = j * (segments + 1) + i, b = a + 1, c = a + segments + 1, d = c + 1;
      // A row at radius 0 collapses to a point, so the triangle with an edge on that row would
      // have no area.
      if (profile[j].x != 0) s.AddTriangle(a, c, b, slot);
      if (profile[j + 1].x != 0) s.AddTriangle(b, c, d, slot);
    }
  ComputeNormals(s);
  return s;
}

Soup Cylinder(Vec3 base, float radius, float height, int slot, int segments) {
  return LatheAt(base, {{0, 0}, {radius, 0}, {radius, height}, {0, height}}, slot, segments);
}

Soup Ball(Vec3 centre, float radius, int slot, int rows, int segments) {
  std::vector<Vec2> profile;
  for (int k = 0; k <= rows; ++k) {
    const float a = kPi * static_cast<float>(k) / rows;
    // Exactly 0 at the poles, so no sliver triangles close the ends.
    profile.push_back({k == 0 || k == rows ? 0.0f : radius * std::sin(a), -radius * std::cos(a)});
  }
  return LatheAt(centre, profile, slot, segments);
}

Soup Strut(Vec3 a, Vec3 b, float radius, int slot, int segments) {
  const float length = Length(b - a);
  Soup s = Cylinder({0, 0, 0}, radius, length, slot, segments);
  // Turn +y onto a→b.
  const Vec3 dir = Normalize(b - a);
  const Vec3 axis = Cross({0, 1, 0}, dir);
  const float angle = std::acos(std::clamp(dir.y, -1.0f, 1.0f));
  // For a vertical strut the cross product vanishes and gives no axis. Pointing up needs no turn;
  // pointing down is done by mirroring y, which reverses the winding, hence the Flip below.
  const bool turn = Length(axis) > 1e-6f;
  for (size_t i = 0; i < s.size(); ++i) {
    if (turn) {
      s.pos[i] = RotateAbout(s.pos[i], {0, 0, 0}, axis, angle);
      s.nrm[i] = RotateAbout(s.nrm[i], {0, 0, 0}, axis, angle);
    } else if (dir.y < 0) {
      s.pos[i].y = -s.pos[i].y;
      s.nrm[i].y = -s.nrm[i].y;
    }
    s.pos[i] += a;
  }
  if (!turn && dir.y < 0) s.Flip();
  return s;
}

Soup TurnedY(Soup s, Vec3 pivot, float angle) {
  for (size_t i = 0; i < s.size(); ++i) {
    s.pos[i] = RotateAbout(s.pos[i], pivot, {0, 1, 0}, angle);
    // Normals are directions, so they turn about the origin and not the pivot.
    s.nrm[i] = RotateAbout(s.nrm[i], {0, 0, 0}, {0, 1, 0}, angle);
  }
  return s;
}

}  // namespace contentgen
