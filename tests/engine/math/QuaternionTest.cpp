/*
 * Checks rotations by what they do to known directions and by round trips, since the four
 * components alone say little. A quaternion and its negative describe the same rotation, so most
 * comparisons go through ExpectSameRotation instead of comparing components. Angles are in
 * degrees, and Euler angles turn about Z first, then X, then Y.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/support/Near.h"

using namespace engine;
using atelier::test::Near;

namespace {
// Same rotation (q and -q alike).
void ExpectSameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
  // The dot product of two unit quaternions is 1 for equal ones and -1 for opposite ones, so its
  // absolute value is 1 when the rotations match.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(a.normalized(), b.normalized())), 1.0f, tol)
      << a.x << " " << a.y << " " << a.z << " " << a.w << " vs " << b.x << " " << b.y << " " << b.z << " " << b.w;
}
}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
  struct Case {
    Vector3 euler, v, expected;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw turns forward to the right
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
      {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
      {{0, 90, 90}, Vector3::right(), Vector3::up()},      // Z first (right → up), then Y keeps up
      {{90, 90, 0}, Vector3::up(), Vector3::right()},      // X first (up → forward), then Y (forward → right)
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
  };
  // The cases with two angles tell the order apart: with X first, up goes to forward and then to
  // the right, while Y first would leave up in place and end at forward.
  for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected));
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts first, so Z stands last in the product.
  ExpectSameRotation(q, Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                            Quaternion::AngleAxis(50, Vector3::forward()));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  // Negative angles come back with 360 added, so -89 reads 271, and full turns such as 720 come
  // back as 0.
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},     {{-90 + 1, 0, 0}, {271, 0, 0}},
      {{0, -45, 0}, {0, 315, 0}},      {{45, 200, 300}, {45, 200, 300}}, {{-30, -60, -10}, {330, 300, 350}},
      {{89.5f, 10, 20}, {89.5f, 10, 20}}, {{0, 360, 720}, {0, 0, 0}},    {{0, 0, 359.99f}, {0, 0, 359.99f}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    EXPECT_TRUE(Near(e, c.out, 2e-2f));
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
      // Negative zero passes the >= 0 check above, so the sign bit needs its own test.
      EXPECT_FALSE(std::signbit(a));
    }
  }
}

TEST(Quaternion, EulerAnglesAtTheGimbalStillRebuildTheRotation) {
  // With the pitch at 90 or -90, yaw and roll turn about the same line and many angle triples
  // describe one rotation. The angles read back may differ from the input, so the rotations are
  // compared.
  for (Vector3 in : {Vector3{90, 30, 20}, Vector3{-90, 30, 20}, Vector3{90, 0, 45}, Vector3{270, 120, 0}}) {
    Quaternion q = Quaternion::Euler(in);
    Vector3 e = q.eulerAngles();
    ExpectSameRotation(Quaternion::Euler(e), q, 1e-3f);
    // At the gimbal the roll is set to 0 and the yaw carries the whole turn.
    EXPECT_EQ(e.z, 0.0f);
  }
  // Any rotation survives the round trip.
  for (int i = 0; i < 200; ++i) {
    // 37, 91 and 53 share no factor with 360, so each axis runs through 200 different whole
    // degrees, and the same ones on each run.
    Vector3 in{static_cast<float>((i * 37) % 360), static_cast<float>((i * 91) % 360), static_cast<float>((i * 53) % 360)};
    Quaternion q = Quaternion::Euler(in);
    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q);
  }
}

TEST(Quaternion, LookRotation) {
  ExpectSameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
  ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
  ExpectSameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0));
  ExpectSameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0));
  // The vertical directions are the hard ones: the default up vector is parallel to them, or
  // nearly so, and cannot fix the roll.
  for (Vector3 dir : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, 1}, Vector3{0, 1, 0}, Vector3{0, -1, 0}, Vector3{0.001f, 1, 0}}) {
    Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized()));
    Vector3 up = q * Vector3::up();
    // Up must stay at a right angle to the view direction, even for the vertical ones.
    EXPECT_NEAR(Vector3::Dot(up, dir.normalized()), 0.0f, 1e-4f);
    if (std::fabs(dir.normalized().y) < 0.99f) {
      EXPECT_GT(up.y, 0.0f);  // up stays up where it can
    }
  }
  // An explicit up vector: rolls the rotation.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
  // A zero direction has nothing to look at and gives the identity.
  ExpectSameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, SlerpAndLerp) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0), a);
  ExpectSameRotation(Quaternion::Slerp(a, b, 1), b);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);                        // clamped
  // Without clamping, the turn goes on at the same rate: 2 * 90 = 180 degrees.
  ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // same rotation: takes the short way
  // Going from a to negB by components would take the long way round; half way along the short one
  // is still 45 degrees.
  ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
  // Lerp and Slerp agree at the midpoint by symmetry, so no tolerance for their different speeds
  // is needed here.
  ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // Two equal rotations have an angle of zero between them, where the plain slerp formula would
  // divide by the sine of zero.
  ExpectSameRotation(Quaternion::Slerp(b, b, 0.3f), b);
}

TEST(Quaternion, FromToAngleAxisInverseAndAngle) {
  // The last two pairs in the table point in opposite directions, where the rotation axis is not
  // unique. The test therefore checks only where the start direction ends up. Rotations keep
  // lengths, so both sides are normalized.
  struct Case {
    Vector3 from, to;
  } cases[] = {{Vector3::forward(), Vector3::right()}, {Vector3::up(), {1, 1, 0}},  {{1, 2, 3}, {-3, 1, 0.5f}},
               {Vector3::right(), Vector3::right()},   {Vector3::right(), Vector3::left()}, {Vector3::up(), Vector3::down()}};
  for (const Case& c : cases)
    EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
  // A zero axis gives no direction to turn about, so the result is the identity whatever the
  // angle.
  ExpectSameRotation(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
  Quaternion q = Quaternion::Euler(12, 34, 56);
  ExpectSameRotation(Quaternion::Inverse(q) * q, Quaternion::identity());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(q, q), 0.0f, 1e-3f);
  Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30.0f, 1e-2f);
  // The step limit of 200 is larger than the 90 degrees that remain, so the result stops at the
  // target and does not overshoot.
  ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 200), Quaternion::Euler(0, 90, 0));
  // The == operator also treats a quaternion and its negative as equal.
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_FALSE(q == Quaternion::identity());
}
