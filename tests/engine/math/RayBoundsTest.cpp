/*
 * Checks the ray, box and projection matrix maths against values worked out by hand. Rays and
 * boxes meet in the intersection test: a ray's direction has unit length, so the distance reported
 * for a hit is in world units. Whole vectors are compared with ==, which has a small tolerance of
 * its own, while single floats go through EXPECT_NEAR. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"

using namespace engine;

TEST(Ray, DirectionIsNormalisedAndGetPointWalksIt) {
  Ray r({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(r.direction, Vector3(0, 0, 1));
  EXPECT_EQ(r.GetPoint(2.5f), Vector3(1, 2, 5.5f));
  Ray diagonal({0, 0, 0}, {3, 4, 0});
  EXPECT_NEAR(diagonal.direction.magnitude(), 1.0f, 1e-6f);
  EXPECT_EQ(diagonal.GetPoint(5), Vector3(3, 4, 0));
}

TEST(Bounds, SizeMinMaxAndEncapsulate) {
  // The second argument is the full size, so the extents are half of it and min is the centre
  // minus the extents: in y, 1 - 2 = -1.
  Bounds b({1, 1, 1}, {2, 4, 6});
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.min(), Vector3(0, -1, -2));
  EXPECT_EQ(b.max(), Vector3(2, 3, 4));
  b.Encapsulate(Vector3(5, 0, 0));
  EXPECT_EQ(b.min(), Vector3(0, -1, -2));
  EXPECT_EQ(b.max(), Vector3(5, 3, 4));
  // This box spans 9 to 11 in y and -1 to 1 in x, so max.y rises to 11 and min.x falls to -1,
  // while z stays as it was.
  b.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
  EXPECT_EQ(b.max(), Vector3(5, 11, 4));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -2));
}

TEST(Bounds, ContainsIncludesTheFaces) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  struct Case {
    Vector3 p;
    bool inside;
  } cases[] = {{{0, 0, 0}, true}, {{1, 1, 1}, true}, {{-1, 0.5f, 0}, true}, {{1.01f, 0, 0}, false}, {{0, 0, -1.5f}, false}};
  for (const Case& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(Bounds, IntersectRayGivesTheEntryDistance) {
  Bounds b({0, 0, 5}, {2, 2, 2});  // z from 4 to 6
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  } cases[] = {
      {Ray({0, 0, 0}, {0, 0, 1}), true, 4.0f},      // straight in
      {Ray({0, 0, 10}, {0, 0, -1}), true, 4.0f},    // from the far side
      {Ray({0, 0, 5}, {1, 0, 0}), true, 0.0f},      // from inside
      {Ray({0, 0, 0}, {0, 0, -1}), false, 0.0f},    // pointing away
      {Ray({3, 0, 0}, {0, 0, 1}), false, 0.0f},     // parallel, beside
      {Ray({-5, 0, 5}, {1, 0, 0}), true, 4.0f},     // along x
      {Ray({0, 4.5f, 0}, {0, -1, 1}), true, 4.0f * std::sqrt(2.0f)},  // diagonal: enters through z = 4 at y = 0.5
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // No case expects -1, so a hit that leaves d unwritten fails the distance check below.
    float d = -1;
    EXPECT_EQ(b.IntersectRay(cases[i].ray, &d), cases[i].hit) << "case " << i;
    if (cases[i].hit) {
      EXPECT_NEAR(d, cases[i].distance, 1e-4f) << "case " << i;
    }
  }
}

TEST(Bounds, TransformedEnclosesTheRotatedBox) {
  Bounds local({1, 0, 0}, {2, 2, 2});
  Matrix4x4 m = Matrix4x4::TRS({0, 0, 10}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
  Bounds world = local.Transformed(m);
  // Rotating 90 degrees about y takes +x to -z.
  EXPECT_EQ(world.center, Vector3(0, 0, 9));
  EXPECT_EQ(world.extents, Vector3(1, 1, 1));
  // Turned by 45 degrees, the half-width along x becomes cos 45 + sin 45 = 1.414. The box turns
  // about y, so that extent stays 1.
  Bounds turned = Bounds({0, 0, 0}, {2, 2, 2}).Transformed(Matrix4x4::Rotate(Quaternion::Euler(0, 45, 0)));
  EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(turned.extents.y, 1.0f, 1e-5f);
}

TEST(Projection, PerspectiveMapsNearAndFarToTheClipRange) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.5f, 100);
  // Looking along +z: a point in front lands in [-1, 1] depth, near at -1 and far at +1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
  // The top of the view at distance d is d * tan(30°).
  float d = 10, top = d * std::tan(30.0f * 3.14159265f / 180.0f);
  // The 60 passed to Perspective is the full vertical angle, so the upper edge lies 30 degrees
  // above the axis. The aspect of 1.5 widens x by the same factor.
  EXPECT_NEAR(p.MultiplyPoint({0, top, d}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({top * 1.5f, 0, d}).x, 1.0f, 1e-5f);
}

TEST(Projection, OrthoMapsTheBoxToTheClipCube) {
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  EXPECT_EQ(o.MultiplyPoint({4, 2, 11}), Vector3(1, 1, 1));
  EXPECT_EQ(o.MultiplyPoint({-4, -2, 1}), Vector3(-1, -1, -1));
  // The depth range 1 to 11 has its middle at 6, which maps to 0.
  EXPECT_EQ(o.MultiplyPoint({0, 0, 6}), Vector3(0, 0, 0));
}
