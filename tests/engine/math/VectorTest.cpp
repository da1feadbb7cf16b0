/*
 * Pins down the numeric conventions of the vector, colour and scalar helpers: tolerances,
 * rounding, clamping, signs of angles and results for degenerate input. The equality test comes
 * first because the other tests lean on it: EXPECT_EQ on vectors and colours uses their tolerant
 * ==, so such a check accepts differences below about 1e-5. Plain floats are compared exactly,
 * with EXPECT_FLOAT_EQ or with an explicit tolerance. The smoothing tests are the ones that carry
 * state from call to call, in a velocity variable owned by the caller.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

using namespace engine;

// The limit on the squared distance means a distance below 1e-5: an offset of 5e-6 squares to
// 2.5e-11 and counts as equal, while 2e-5 squares to 4e-10 and does not.
TEST(Vector, EqualityIsASquaredDistanceBelow1e10) {
  struct Case {
    float d;
    bool equal;
  } cases[] = {{0, true}, {1e-6f, true}, {5e-6f, true}, {2e-5f, false}, {1e-3f, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Vector3(1, 2, 3) == Vector3(1 + c.d, 2, 3), c.equal) << c.d;
    EXPECT_EQ(Vector2(1, 2) == Vector2(1, 2 + c.d), c.equal) << c.d;
    EXPECT_EQ(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + c.d), c.equal) << c.d;
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f, 0.5f + c.d, 0.5f, 1), c.equal) << c.d;
  }
  // Over the four channels together.
  EXPECT_FALSE(Color(0, 0, 0, 0) == Color(6e-6f, 6e-6f, 6e-6f, 6e-6f));
  // Four channels off by 4e-6 sum to 6.4e-11, under the limit; at 6e-6 each they sum to 1.44e-10,
  // over it, although one such channel alone would pass.
  EXPECT_TRUE(Color(0, 0, 0, 0) == Color(4e-6f, 4e-6f, 4e-6f, 4e-6f));
}

TEST(Vector, LeftHandedYUpZForward) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle({1, 1, 0}, {1, 0, 0}), 45.0f, 1e-3f);
  // A zero vector has no direction; the angle is defined as 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
}

TEST(Vector, Operations) {
  EXPECT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
  EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());  // too short to have a direction
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(10, 0, 0));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(15, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
  // The vector projected onto need not have unit length: 2 * 5 / 25 * 5 = 2.
  EXPECT_EQ(Vector3::Project({2, 3, 0}, {5, 0, 0}), Vector3(2, 0, 0));
  EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 0}, Vector3::up()), Vector3(2, 0, 0));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 2, 2}), Vector3(2, 4, 6));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 3}), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 4, 3}), Vector3(2, 5, 3));
  EXPECT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), Vector2(1, 2));
  Vector3 v{1, 2, 3};
  v[1] = 7;
  EXPECT_EQ(v.y, 7.0f);
}

// Halves round to the even neighbour, so 0.5 gives 0 and both 1.5 and 2.5 give 2.
TEST(Mathf, Helpers) {
  struct Round {
    float in;
    int out;
  } rounds[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (const Round& r : rounds) EXPECT_EQ(Mathf::RoundToInt(r.in), r.out) << r.in;
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3), 1.5f);
  // Repeat wraps negative input up into the range, -1 + 3 = 2, where fmod would keep the sign.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  // Equal ends leave no range to divide by; the result is 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 10, 15), 0);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 4), 4);
  EXPECT_EQ(Mathf::Sign(0), 1.0f);
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
}

// Differences take the short way round: 350 to 10 is +20, and a half turn comes out as +180 from
// either side.
TEST(Mathf, AnglesAndSmoothing) {
  struct Delta {
    float a, b, d;
  } deltas[] = {{10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {720, 90, 90}, {-90, 90, 180}};
  for (const Delta& c : deltas) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.d, 1e-4f) << c.a << "→" << c.b;
  // The result continues from the start angle without being wrapped, so halfway is 360 and not 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
  // The spring gets there without overshooting and comes to rest.
  float x = 0, v = 0;
  float highest = 0;
  for (int i = 0; i < 300; ++i) {
    // v is passed by reference and carries the speed into the next step, so it must outlive the
    // loop and belong to this one value. 300 steps of 1/60 make 5 seconds.
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_LE(highest, 10.0f);
  Vector3 p, vel;
  for (int i = 0; i < 300; ++i) p = Vector3::SmoothDamp(p, {1, 2, 3}, vel, 0.2f, 1.0f / 60.0f);
  EXPECT_EQ(p, Vector3(1, 2, 3));
}

TEST(Vector, AnglesClampsAndReflections) {
  // The sign comes from the axis given last: about up, a turn from forward to right is positive.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
  // The length 5 is cut to 2.5, which halves each component; the shorter vector below is left as
  // it is.
  EXPECT_EQ(Vector3::ClampMagnitude({3, 0, 4}, 2.5f), Vector3(1.5f, 0, 2));
  EXPECT_EQ(Vector3::ClampMagnitude({0.3f, 0, 0.4f}, 2.5f), Vector3(0.3f, 0, 0.4f));
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
  EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2::right()), 90.0f, 1e-4f);
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
}
