/*
 * Checks 4x4 matrices against results worked out another way: TRS against the same steps done with
 * a quaternion and vectors, inverses by multiplying back to identity, and projections by where the
 * corners of the view volume land. Vectors are columns, so in a product the rightmost matrix acts
 * first.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "tests/support/Near.h"

using namespace engine;
using atelier::test::Near;

namespace {
void ExpectIdentity(const Matrix4x4& m, float tol = 1e-4f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, tol) << i << "," << j;
}
struct Pose {
  Vector3 t;
  Vector3 euler;
  Vector3 s;
};
// From no change at all to uneven scaling with a turn about three axes. The last pose has a
// determinant of 0.001³ = 1e-9, which inverse() must not mistake for a singular matrix.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, 45, 60}, {2, 0.5f, 3}},
    {{0, 0, 0}, {0, 0, 0}, {0.001f, 0.001f, 0.001f}},
};
}  // namespace

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
  for (const Pose& p : kPoses) {
    Quaternion r = Quaternion::Euler(p.euler);
    Matrix4x4 m = Matrix4x4::TRS(p.t, r, p.s);
    for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), p.t + r * Vector3::Scale(p.s, v)));
      EXPECT_TRUE(Near(m.MultiplyPoint(v), p.t + r * Vector3::Scale(p.s, v)));
      // A direction is scaled and rotated but not moved, so the translation is missing here.
      EXPECT_TRUE(Near(m.MultiplyVector(v), r * Vector3::Scale(p.s, v)));
    }
    EXPECT_TRUE(Near(m.GetPosition(), p.t));
  }
  Matrix4x4 composed = Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) * Matrix4x4::Scale({2, 2, 2});
  // (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (3, 2, 3). Another order
  // would give another point.
  EXPECT_TRUE(Near(composed.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3}));
}

TEST(Matrix4x4, InverseUndoesAndSingularGivesZero) {
  for (const Pose& p : kPoses) {
    Matrix4x4 m = Matrix4x4::TRS(p.t, Quaternion::Euler(p.euler), p.s);
    ExpectIdentity(m.inverse() * m, 1e-3f);
    ExpectIdentity(m * m.inverse(), 1e-3f);
  }
  // A zero scale on one axis cannot be undone. The inverse is then all zeros, so no infinities or
  // NaNs spread from it.
  Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  Matrix4x4 inv = flat.inverse();
  for (auto& row : inv.m)
    for (float v : row) EXPECT_EQ(v, 0.0f);
  Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
  Matrix4x4 t = a.transpose();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(t.m[i][j], a.m[j][i]);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // The near plane lands on z = -1 and the far plane on z = 1.
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 0.3f}), {0, 0, -1}));
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1.0f, 1e-3f);
  // Half of the 60 degree vertical view angle at distance 10 gives the top edge, about 5.77, which
  // must land on y = 1. The right edge is that height times the aspect ratio.
  float halfHeight = 10 * std::tan(30 * 3.14159265f / 180);
  Vector3 top = p.MultiplyPoint({0, halfHeight, 10});
  EXPECT_NEAR(top.y, 1.0f, 1e-4f);
  Vector3 right = p.MultiplyPoint({halfHeight * 16.0f / 9.0f, 0, 10});
  EXPECT_NEAR(right.x, 1.0f, 1e-4f);
  // Depth grows with distance.
  EXPECT_LT(p.MultiplyPoint({0, 0, 5}).z, p.MultiplyPoint({0, 0, 50}).z);
  Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
  EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, 10}), {1, 1, 1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, 0.1f}), {-1, -1, -1}));
}
