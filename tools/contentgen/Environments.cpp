// The worlds' environments, not skinned: the set around the stage of every level of a world. The
// stage (stage.glb) stands at the origin with its top at y = 0 and its foot at y = -0.3, where
// the environment's floor lies; the camera stands at negative z, so everything is built behind
// the stage (z > 1.3) and beside it, clear of the character. Each slot is one of the shared
// environment materials (materials/environments), named after it.
//   env_studio.glb  a photo studio: floor, a paper backdrop sweep, two softboxes on stands,
//                   a reflector and apple boxes
//   env_runway.glb  a catwalk with lit edges and lamps along it, its gate in the back wall under a
//                   light bar, tiered benches on both sides with a seated crowd in silhouette
//   env_garden.glb  a garden terrace: lawn, a stone path to a pergola, a fountain beyond it,
//                   hedges with flower beds on both sides and trees behind them
#include <cmath>
#include <cstdint>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Shapes.h"

namespace contentgen {

namespace {

constexpr float kFloorY = -0.3f;

Material Env(const char* name, float r, float g, float b) { return {name, {r, g, b, 1}}; }

// A small deterministic hash in [0, 1) for the scattered details.
float Scatter(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return static_cast<float>(n & 0xffffu) / 65536.0f;
}

// A paper sweep: flat on the floor from zFront, curving up (radius `bend`) into a wall at
// zFront + depth + bend, up to `top`; its face towards -z and up.
Soup Sweep(float halfWidth, float zFront, float depth, float bend, float top, int slot) {
  std::vector<Vec3> profile;  // (0, y, z) points from the front edge up
  profile.push_back({0, kFloorY + 0.01f, zFront});
  const float zCurve = zFront + depth, yCurve = kFloorY + 0.01f + bend;
  for (int k = 0; k <= 8; ++k) {
    const float a = 0.5f * kPi * static_cast<float>(k) / 8;
    profile.push_back({0, yCurve - bend * std::cos(a), zCurve + bend * std::sin(a)});
  }
  profile.push_back({0, top, zCurve + bend});
  Soup s;
  const int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i <= 1; ++i)
      s.AddVertex({i == 0 ? -halfWidth : halfWidth, profile[j].y, profile[j].z}, {0, 1, 0},
                  {static_cast<float>(i), static_cast<float>(j) / (rows - 1)});
  for (int j = 0; j + 1 < rows; ++j) {
    const uint32_t a = 2 * j, b = a + 1, c = a + 2, d = a + 3;
    s.AddTriangle(a, c, b, slot);
    s.AddTriangle(b, c, d, slot);
  }
  ComputeNormals(s);
  return s;
}

// A light stand on three legs at (x, z), its pole up to `height`.
Soup Stand(float x, float z, float height, int slot) {
  Soup s;
  const Vec3 hub{x, kFloorY + 0.55f, z};
  for (int k = 0; k < 3; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / 3 + 0.3f;
    s.Append(Strut({x + 0.42f * std::sin(a), kFloorY, z + 0.42f * std::cos(a)}, hub, 0.015f, slot, 5));
  }
  s.Append(Strut({x, kFloorY, z}, {x, height, z}, 0.02f, slot, 6));
  return s;
}

// A softbox on its stand at (x, z), turned to face the stage centre: a dark box with a lit front.
Soup Softbox(float x, float z, int dark, int light) {
  const float y = 1.75f;
  Soup box = Box({x - 0.4f, y - 0.5f, z - 0.05f}, {x + 0.4f, y + 0.5f, z + 0.3f}, dark);
  box.Append(Box({x - 0.36f, y - 0.46f, z - 0.07f}, {x + 0.36f, y + 0.46f, z - 0.05f}, light));
  box.Append(Box({x - 0.12f, y - 0.12f, z + 0.3f}, {x + 0.12f, y + 0.12f, z + 0.5f}, dark));
  Soup s = TurnedY(box, {x, 0, z}, std::atan2(x, z));
  s.Append(Stand(x, z + 0.4f, y - 0.1f, dark));
  return s;
}

MeshData Studio() {
  enum { kFloor, kBackdrop, kDark, kLight, kWood };
  Soup s = Box({-8, kFloorY - 0.04f, -6}, {8, kFloorY, 10}, kFloor);
  s.Append(Sweep(7.5f, 1.6f, 2.0f, 1.1f, 7.5f, kBackdrop));
  s.Append(Softbox(-1.5f, 2.7f, kDark, kLight));
  s.Append(Softbox(1.5f, 2.7f, kDark, kLight));
  // A round reflector on a stand at the back right, a strip light at the back left.
  Soup reflector = LatheAt({0, 0, 0}, {{0, 0}, {0.5f, 0}, {0.5f, 0.02f}, {0, 0.02f}}, kLight, 20);
  for (size_t i = 0; i < reflector.size(); ++i) {  // stood up, facing the stage
    reflector.pos[i] = RotateAbout(reflector.pos[i], {0, 0, 0}, {1, 0, 0}, -0.5f * kPi) + Vec3{3.1f, 1.4f, 3.2f};
    reflector.nrm[i] = RotateAbout(reflector.nrm[i], {0, 0, 0}, {1, 0, 0}, -0.5f * kPi);
  }
  s.Append(TurnedY(reflector, {3.1f, 0, 3.2f}, std::atan2(3.1f, 3.2f)));
  s.Append(Stand(3.1f, 3.4f, 1.0f, kDark));
  s.Append(Box({-3.3f, 0.2f, 3.3f}, {-3.0f, 2.6f, 3.5f}, kDark));
  s.Append(Box({-3.26f, 0.26f, 3.28f}, {-3.04f, 2.54f, 3.3f}, kLight));
  s.Append(Stand(-3.15f, 3.6f, 0.3f, kDark));
  // Apple boxes stacked beside the sweep.
  s.Append(Box({2.3f, kFloorY, 2.3f}, {2.8f, kFloorY + 0.3f, 2.6f}, kWood));
  s.Append(Box({2.4f, kFloorY + 0.3f, 2.35f}, {2.75f, kFloorY + 0.5f, 2.55f}, kWood));
  s.Append(Box({-2.9f, kFloorY, 1.0f}, {-2.4f, kFloorY + 0.3f, 1.3f}, kWood));
  return Finalize("StudioEnvironment", s,
                  {Env("EnvGrey", 0.62f, 0.6f, 0.62f), Env("EnvBlush", 0.94f, 0.8f, 0.86f), Env("EnvDark", 0.16f, 0.15f, 0.18f),
                   Env("EnvLight", 1, 0.98f, 0.92f), Env("EnvWood", 0.66f, 0.47f, 0.3f)});
}

// A seated figure in silhouette at `at` (the seat), facing -x·side (the catwalk).
Soup Spectator(Vec3 at, float scale, int slot) {
  Soup s = LatheAt(at, {{0, 0}, {0.19f * scale, 0}, {0.17f * scale, 0.42f * scale}, {0.09f * scale, 0.52f * scale}, {0, 0.54f * scale}},
                 slot, 6);
  s.Append(Ball(at + Vec3{0, 0.66f * scale, 0}, 0.11f * scale, slot, 3, 6));
  return s;
}

MeshData Runway() {
  enum { kFloor, kCatwalk, kLight, kSeat, kCrowd, kMetal, kWall };
  const float zBack = 12.5f;
  Soup s = Box({-8, kFloorY - 0.04f, -6}, {8, kFloorY, zBack + 0.5f}, kFloor);
  // The catwalk from the stage to the gate, its edges lit.
  const float walkTop = -0.08f, walkHalf = 0.75f;
  s.Append(Box({-walkHalf, kFloorY, 0.6f}, {walkHalf, walkTop, zBack}, kCatwalk));
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * walkHalf, x1 = side * (walkHalf + 0.04f);
    s.Append(Box({std::min(x0, x1), kFloorY, 0.6f}, {std::max(x0, x1), walkTop + 0.02f, zBack}, kLight));
  }
  // The back wall, the gate in it (a dark opening in a plum frame) and the light bar over it.
  s.Append(Box({-8, kFloorY, zBack}, {8, 7.0f, zBack + 0.3f}, kWall));
  s.Append(Box({-1.35f, walkTop, zBack - 0.08f}, {-1.05f, 3.3f, zBack}, kSeat));
  s.Append(Box({1.05f, walkTop, zBack - 0.08f}, {1.35f, 3.3f, zBack}, kSeat));
  s.Append(Box({-1.35f, 3.0f, zBack - 0.08f}, {1.35f, 3.3f, zBack}, kSeat));
  s.Append(Box({-1.05f, walkTop, zBack - 0.03f}, {1.05f, 3.0f, zBack}, kCrowd));
  s.Append(Box({-1.7f, 3.5f, zBack - 0.3f}, {1.7f, 3.62f, zBack}, kMetal));
  for (int k = 0; k < 6; ++k) {
    const float x = -1.4f + 0.56f * static_cast<float>(k);
    s.Append(Cylinder({x, 3.26f, zBack - 0.2f}, 0.09f, 0.24f, kMetal, 8));
    s.Append(Cylinder({x, 3.24f, zBack - 0.2f}, 0.07f, 0.02f, kLight, 8));
  }
  // Lamps on posts along both edges of the catwalk.
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 5; ++k) {
      const float x = side * 1.2f, z = 2.4f + 2.1f * static_cast<float>(k);
      s.Append(Strut({x, kFloorY, z}, {x, 1.3f, z}, 0.025f, kMetal, 6));
      s.Append(Ball({x, 1.4f, z}, 0.12f, kLight, 4, 8));
    }
  // Tiered benches on both sides, a crowd seated on them.
  uint32_t seed = 1;
  for (float side : {-1.0f, 1.0f})
    for (int row = 0; row < 3; ++row) {
      const float x0 = side * (1.7f + 0.85f * static_cast<float>(row));
      const float x1 = x0 + side * 0.6f;
      const float seatY = kFloorY + 0.45f + 0.35f * static_cast<float>(row);
      const float lo = std::min(x0, x1), hi = std::max(x0, x1);
      s.Append(Box({lo, kFloorY, 1.6f}, {hi, seatY, 11.6f}, kSeat));
      const float backLo = side > 0 ? hi - 0.08f : lo, backHi = side > 0 ? hi : lo + 0.08f;
      s.Append(Box({backLo, seatY, 1.6f}, {backHi, seatY + 0.4f, 11.6f}, kSeat));
      for (int k = 0; k < 14; ++k) {
        const float chance = Scatter(seed++);
        if (chance < 0.3f) continue;
        const float z = 2.0f + 0.68f * static_cast<float>(k) + 0.12f * (Scatter(seed++) - 0.5f);
        s.Append(Spectator({0.5f * (x0 + x1), seatY, z}, 0.92f + 0.16f * chance, kCrowd));
      }
    }
  return Finalize("RunwayEnvironment", s,
                  {Env("EnvDark", 0.16f, 0.15f, 0.18f), Env("EnvWhite", 0.96f, 0.93f, 0.94f), Env("EnvLight", 1, 0.98f, 0.92f),
                   Env("EnvPlum", 0.36f, 0.2f, 0.34f), Env("EnvShadow", 0.09f, 0.07f, 0.11f), Env("EnvGrey", 0.62f, 0.6f, 0.62f),
                   Env("EnvBlush", 0.94f, 0.8f, 0.86f)});
}

// A tree: a trunk under three overlapping crowns.
Soup Tree(Vec3 at, float height, int trunk, int leaf) {
  Soup s = Cylinder(at, 0.1f, height * 0.6f, trunk, 8);
  const float r = height * 0.28f;
  s.Append(Ball(at + Vec3{0, height * 0.7f, 0}, r, leaf, 6, 10));
  s.Append(Ball(at + Vec3{r * 0.6f, height * 0.58f, -r * 0.2f}, r * 0.75f, leaf, 5, 8));
  s.Append(Ball(at + Vec3{-r * 0.55f, height * 0.6f, r * 0.25f}, r * 0.7f, leaf, 5, 8));
  return s;
}

MeshData Garden() {
  enum { kGrass, kStone, kHedge, kLeaf, kWhite, kPink, kYellow, kWood, kWater };
  Soup s = Box({-8, kFloorY - 0.04f, -6}, {8, kFloorY, 14}, kGrass);
  // Stepping stones from the stage to the pergola.
  for (int k = 0; k < 6; ++k) {
    const float z = 1.5f + 0.65f * static_cast<float>(k);
    s.Append(Box({-0.45f, kFloorY, z}, {0.45f, kFloorY + 0.03f, z + 0.45f}, kStone));
  }
  // The pergola: four posts, two beams, slats across, roses climbing it.
  const float pz0 = 5.0f, pz1 = 6.6f, px = 1.3f, top = 2.5f;
  for (float x : {-px, px})
    for (float z : {pz0, pz1}) s.Append(Box({x - 0.07f, kFloorY, z - 0.07f}, {x + 0.07f, top, z + 0.07f}, kWhite));
  for (float x : {-px, px}) s.Append(Box({x - 0.06f, top, pz0 - 0.4f}, {x + 0.06f, top + 0.16f, pz1 + 0.4f}, kWhite));
  for (int k = 0; k < 7; ++k) {
    const float z = pz0 - 0.25f + 0.35f * static_cast<float>(k);
    s.Append(Box({-px - 0.35f, top + 0.16f, z - 0.04f}, {px + 0.35f, top + 0.26f, z + 0.04f}, kWhite));
  }
  uint32_t seed = 7;
  for (float x : {-px, px})
    for (int k = 0; k < 6; ++k) {
      const float y = 0.2f + 0.42f * static_cast<float>(k);
      const float z = pz0 - 0.09f + 0.05f * (Scatter(seed++) - 0.5f);
      s.Append(Ball({x + 0.1f * (Scatter(seed++) - 0.5f), y, z}, 0.1f, kLeaf, 3, 6));
      if (k % 2 == 1) s.Append(Ball({x, y + 0.12f, z - 0.07f}, 0.06f, kPink, 3, 6));
    }
  // The fountain beyond the pergola: a basin, its water, a column and a bowl.
  const Vec3 f{0, kFloorY, 8.4f};
  s.Append(LatheAt(f, {{0, 0}, {1.1f, 0}, {1.1f, 0.4f}, {0.98f, 0.4f}, {0.98f, 0.1f}, {0, 0.1f}}, kStone, 24));
  s.Append(Cylinder(f + Vec3{0, 0.1f, 0}, 0.98f, 0.24f, kWater, 24));
  s.Append(LatheAt(f, {{0, 0}, {0.16f, 0}, {0.12f, 0.9f}, {0.5f, 1.05f}, {0.5f, 1.15f}, {0, 1.1f}}, kStone, 16));
  s.Append(LatheAt(f + Vec3{0, 1.1f, 0}, {{0, 0}, {0.45f, 0}, {0.1f, 0.3f}, {0.04f, 0.5f}, {0, 0.55f}}, kWater, 12));
  // Hedges on both sides and across the back, flower beds in front of the side hedges.
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * 2.2f, x1 = side * 2.9f;
    s.Append(Box({std::min(x0, x1), kFloorY, -1.5f}, {std::max(x0, x1), 0.85f, 10.0f}, kHedge));
    for (int k = 0; k < 18; ++k) {
      const float z = -0.8f + 0.52f * static_cast<float>(k);
      const float x = side * (1.95f + 0.12f * Scatter(seed++));
      s.Append(Ball({x, kFloorY + 0.12f, z}, 0.09f, kLeaf, 3, 6));
      s.Append(Ball({x - side * 0.03f, kFloorY + 0.22f + 0.05f * Scatter(seed++), z + 0.05f}, 0.06f, k % 2 ? kPink : kYellow, 3, 6));
    }
  }
  s.Append(Box({-8, kFloorY, 10.0f}, {8, 1.2f, 10.7f}, kHedge));
  // Trees behind the hedges, beyond the photo's backdrop (z = 3).
  for (const Vec3& at : {Vec3{-3.7f, kFloorY, 4.2f}, Vec3{3.8f, kFloorY, 4.8f}, Vec3{-3.5f, kFloorY, 8.0f},
                         Vec3{3.4f, kFloorY, 8.6f}, Vec3{-2.2f, kFloorY, 12.0f}, Vec3{2.6f, kFloorY, 12.4f}})
    s.Append(Tree(at, 3.6f + 0.8f * Scatter(seed++), kWood, kLeaf));
  return Finalize("GardenEnvironment", s,
                  {Env("EnvGrass", 0.55f, 0.75f, 0.42f), Env("EnvStone", 0.84f, 0.8f, 0.74f), Env("EnvHedge", 0.22f, 0.46f, 0.27f),
                   Env("EnvLeaf", 0.4f, 0.66f, 0.36f), Env("EnvWhite", 0.96f, 0.93f, 0.94f), Env("EnvPink", 0.95f, 0.5f, 0.66f),
                   Env("EnvYellow", 0.98f, 0.85f, 0.38f), Env("EnvWood", 0.66f, 0.47f, 0.3f), Env("EnvWater", 0.55f, 0.8f, 0.92f)});
}

}  // namespace

Files MakeEnvironments() {
  Files f;
  f.emplace_back("env_studio.glb", Studio());
  f.emplace_back("env_runway.glb", Runway());
  f.emplace_back("env_garden.glb", Garden());
  return f;
}

}  // namespace contentgen
