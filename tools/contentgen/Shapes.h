#pragma once
// Hard-edged building blocks of the unskinned models (furniture, environments): boxes, solids of
// revolution, struts between two points. Each part carries its material slot; parts are appended.
#include <vector>

#include "tools/contentgen/MeshBuilder.h"

namespace contentgen {

// An axis-aligned box with hard edges (four vertices per face).
Soup Box(Vec3 lo, Vec3 hi, int slot);
// A surface of revolution about the vertical axis through `at`, from (radius, height) points,
// closed at the ends when the profile starts or ends at radius 0.
Soup LatheAt(Vec3 at, const std::vector<Vec2>& profile, int slot, int segments = 24);
Soup Cylinder(Vec3 base, float radius, float height, int slot, int segments = 20);
// A sphere of `rows` bands (poles exactly on the axis, no sliver triangles).
Soup Ball(Vec3 centre, float radius, int slot, int rows = 10, int segments = 24);
// A round bar of `segments` sides from a to b, capped.
Soup Strut(Vec3 a, Vec3 b, float radius, int slot, int segments = 6);
// The soup turned by `angle` (radians) about the vertical axis through `pivot`, normals included.
Soup TurnedY(Soup s, Vec3 pivot, float angle);

}  // namespace contentgen
