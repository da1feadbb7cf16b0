/*
 * Small worked cases for rays, boxes, planes and rectangles. Boxes and planes are also tested
 * against rays, where a hit returns true and writes the distance along the ray.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

using namespace engine;

TEST(Geometry, RayHasAUnitDirection) {
  // The direction is scaled to length 1, so GetPoint(2) lies 2 units away and not 10.
  Ray r({1, 0, 0}, {0, 0, 5});
  EXPECT_EQ(r.direction, Vector3::forward());
  EXPECT_EQ(r.GetPoint(2), Vector3(1, 0, 2));
}

TEST(Geometry, BoundsContainEncapsulateAndMeetRays) {
  // Built from centre and full size, so the box reaches half the size to each side: y runs from 1
  // - 1 = 0 to 1 + 1 = 2.
  Bounds b({0, 1, 0}, {2, 2, 2});
  EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
  EXPECT_EQ(b.max(), Vector3(1, 2, 1));
  // The faces belong to the box, unlike the max edge of a Rect below.
  EXPECT_TRUE(b.Contains({1, 2, 1}));
  EXPECT_FALSE(b.Contains({1.01f, 1, 0}));
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_EQ(b.max(), Vector3(3, 2, 1));
  // This box starts at x = 3.5 - 0.5 = 3, so sharing a face counts as meeting.
  EXPECT_TRUE(b.Intersects(Bounds({3.5f, 1, 0}, {1, 1, 1})));
  EXPECT_FALSE(b.Intersects(Bounds({5, 1, 0}, {1, 1, 1})));
  float d = -1;
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  } cases[] = {
      {Ray({0, 1, -5}, Vector3::forward()), true, 4},
      {Ray({0, 1, -5}, Vector3::back()), false, 0},
      {Ray({0, 5, -5}, Vector3::forward()), false, 0},
      {Ray({0, 1, 0}, Vector3::forward()), true, 0},  // from inside
      {Ray({10, 1, 0}, Vector3::left()), true, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.IntersectRay(c.ray, &d), c.hit);
    // The distance is compared only on a hit. The box now reaches x = 3, so the ray from x = 10
    // travels 7.
    if (c.hit) {
      EXPECT_NEAR(d, c.distance, 1e-5f);
    }
  }
  EXPECT_EQ(b.ClosestPoint({10, 1, 0}), Vector3(3, 1, 0));
}

TEST(Geometry, PlaneRaycastAndSides) {
  Plane ground(Vector3::up(), Vector3{0, 1, 0});
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 3, 2}), 2);
  EXPECT_TRUE(ground.GetSide({0, 2, 0}));
  EXPECT_FALSE(ground.GetSide({0, 0, 0}));
  float enter = 0;
  EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, Vector3::down()), &enter));
  EXPECT_FLOAT_EQ(enter, 4);
  // A ray that points away from the plane misses, and so does one that runs parallel to it.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::up()), &enter));
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::right()), &enter));
  EXPECT_EQ(ground.ClosestPointOnPlane({3, 7, 1}), Vector3(3, 1, 1));
}

TEST(Geometry, RectContainsAndOverlaps) {
  Rect r(10, 20, 100, 50);
  EXPECT_EQ(r.center(), Vector2(60, 45));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({110, 20}));  // the max edge is outside
  EXPECT_TRUE(r.Overlaps(Rect(100, 60, 50, 50)));
  // Starts exactly at the other's right edge, 10 + 100 = 110; a shared edge is no overlap.
  EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));
  EXPECT_EQ(Rect::MinMaxRect(0, 0, 4, 2), Rect(0, 0, 4, 2));
}
