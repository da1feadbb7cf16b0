// Stage props, not skinned. The stage is a round platform whose top is the floor (y = 0) the
// mannequin stands on. The curtain is one mesh with two panels (primitive 0 on the viewer's left,
// i.e. +x in the file; primitive 1 on the right), hanging from y = 5 down to the floor in the
// plane z = 0 and meeting at x = 0 when closed; its blend shape "Open" at 100 gathers both panels
// to the sides.
#include <cmath>

#include "tools/contentgen/Generators.h"

namespace contentgen {

namespace {

// A surface of revolution about +y from a profile of (radius, height) points, u around, v along
// the profile; its own normals (hard edges between separate parts).
Soup Revolve(const std::vector<Vec2>& profile, int segments, const float rect[4], bool outwardFirst) {
  Soup s;
  const int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * (i % segments) / segments;
      Vec3 p{profile[j].x * std::sin(a), profile[j].y, -profile[j].x * std::cos(a)};
      s.AddVertex(p, {0, 1, 0},
                  {Lerp(rect[0], rect[2], static_cast<float>(i) / segments), Lerp(rect[1], rect[3], static_cast<float>(j) / (rows - 1))});
    }
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i < segments; ++i) {
      uint32_t a = j * (segments + 1) + i, b = a + 1, c = a + segments + 1, d = c + 1;
      // No sliver triangles where the profile touches the axis.
      const bool pole0 = profile[j].x == 0, pole1 = profile[j + 1].x == 0;
      if (outwardFirst) {
        if (!pole0) s.AddTriangle(a, c, b, 0);
        if (!pole1) s.AddTriangle(b, c, d, 0);
      } else {
        if (!pole0) s.AddTriangle(a, b, c, 0);
        if (!pole1) s.AddTriangle(b, d, c, 0);
      }
    }
  ComputeNormals(s);
  return s;
}

MeshData Stage() {
  const float radius = 1.3f;
  static const float kTop[4] = {0, 0, 1, 1}, kSide[4] = {0, 0, 1, 1};
  std::vector<Vec2> top;
  for (int k = 0; k <= 8; ++k) top.push_back({radius * 0.95f * k / 8.0f, 0.0f});
  for (int k = 1; k <= 4; ++k) {
    float a = kPi * 0.5f * k / 4.0f;  // rounded bevel
    top.push_back({radius * 0.95f + radius * 0.05f * std::sin(a), -radius * 0.05f * (1 - std::cos(a))});
  }
  Soup topPart = Revolve(top, 96, kTop, false);
  // Planar uv for the top: the floor seen from above.
  for (size_t i = 0; i < topPart.size(); ++i)
    topPart.uv[i] = {0.5f + topPart.pos[i].x / (2 * radius), 0.5f - topPart.pos[i].z / (2 * radius)};
  std::vector<Vec2> side{{radius, -radius * 0.05f}, {radius, -0.22f}, {radius * 0.97f, -0.26f}, {radius * 0.97f, -0.3f}};
  Soup sidePart = Revolve(side, 96, kSide, false);
  sidePart.SetSlot(1);
  Soup s = topPart;
  s.Append(sidePart);
  return Finalize("Stage", s, {{"StageTop", {0.93f, 0.88f, 0.85f, 1}}, {"StageSide", {0.55f, 0.32f, 0.42f, 1}}});
}

MeshData Curtain() {
  const float width = 2.3f, height = 5.0f, fold = 0.26f, depth = 0.035f;
  const int nx = 90, ny = 20;
  Soup s;
  for (int panel = 0; panel < 2; ++panel) {
    const float sx = panel == 0 ? 1.0f : -1.0f;  // viewer's left is +x in the file
    Soup part;
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        float t = static_cast<float>(i) / nx;  // 0 at the middle, 1 at the outer edge
        float x = t * width;
        float y = height * (1 - static_cast<float>(j) / ny);
        float z = depth * std::sin(2 * kPi * x / fold);
        part.AddVertex({x * sx, y, z}, {0, 0, -1}, {panel == 0 ? 0.5f - 0.5f * t : 0.5f + 0.5f * t, static_cast<float>(j) / ny});
      }
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        uint32_t a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
        // Front faces towards -z (the camera).
        if (panel == 1) {
          part.AddTriangle(a, c, b, 0);
          part.AddTriangle(b, c, d, 0);
        } else {
          part.AddTriangle(a, b, c, 0);
          part.AddTriangle(b, d, c, 0);
        }
      }
    Target& open = part.TargetNamed("Open");
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        size_t v = j * (nx + 1) + i;
        float t = static_cast<float>(i) / nx;
        float y = part.pos[v].y;
        // Gathered to the outer fifth, folds deeper; the hem sweeps out a little further.
        float gather = 0.8f + 0.06f * (1 - y / height);
        float x = width * (gather + (1 - gather) * t);
        float z = depth * 3.2f * std::sin(2 * kPi * t * width / fold);
        open.dpos[v] = Vec3{x * sx, y, z} - part.pos[v];
      }
    ComputeNormals(part);
    ComputeTargetNormals(part);
    part.SetSlot(panel);
    s.Append(part);
  }
  MeshData m = Finalize("Curtain", s,
                        {{"CurtainLeft", {0.62f, 0.08f, 0.16f, 1}, true}, {"CurtainRight", {0.62f, 0.08f, 0.16f, 1}, true}});
  return m;
}

}  // namespace

Files MakeProps() {
  Files f;
  f.emplace_back("stage.glb", Stage());
  f.emplace_back("curtain.glb", Curtain());
  return f;
}

}  // namespace contentgen
