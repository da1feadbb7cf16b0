/*
 * Checks animation curves: evaluation between and beyond the keys, editing of the key list and a
 * round trip through JSON. A curve keeps its keys in time order, finds the segment around the
 * requested time and blends the two key values using the tangents that face each other, bent
 * further by weights if the keys have them. Times outside the keys go through the wrap mode of
 * that side first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/data/Json.h"
#include "engine/math/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, PassesThroughItsKeys) {
  // Keyframe takes time, value, in-tangent and out-tangent. The uneven tangents must not shift the
  // curve at the keys themselves.
  AnimationCurve c({Keyframe(0, 1, 0, 3), Keyframe(0.5f, -2, 1, -1), Keyframe(2, 4, 0.5f, 0)});
  EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), -2);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 4);
  // A curve without keys evaluates to 0, and one with a single key gives that key's value at any
  // time.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
  EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(1, 7)}).Evaluate(-10), 7);
}

TEST(AnimationCurve, HermiteSegmentsFollowTheTangents) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float time, expected;
  };
  // With flat tangents only 3s² - 2s³ is left, so s = 0.25 gives 0.1875 - 0.03125 = 0.15625. The
  // Linear case is 10 + 10 * 1.5 / 2 = 17.5. An infinite out-tangent makes a step that holds 3
  // until the next key, and keys given out of order are sorted.
  const Case cases[] = {
      {"linear tangents give a line", AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)}), 0.3f, 0.3f},
      {"flat tangents ease in and out", AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}), 0.25f, 0.15625f},
      // s = 0.5 over 2 s: h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1 = 0 + 0.125·4 + 0.5·1 − 0.125·(−2)
      {"tangents scaled by the duration", AnimationCurve({Keyframe(0, 0, 0, 2), Keyframe(2, 1, -1, 0)}), 1.0f, 1.25f},
      {"infinite tangent holds the value", AnimationCurve({Keyframe(0, 3, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)}), 0.99f, 3},
      {"Linear factory", AnimationCurve::Linear(1, 10, 3, 20), 2.5f, 17.5f},
      {"EaseInOut factory", AnimationCurve::EaseInOut(0, 0, 2, 10), 1.0f, 5},
      {"Constant factory", AnimationCurve::Constant(0, 1, 0.7f), 0.4f, 0.7f},
      {"keys out of order", AnimationCurve({Keyframe(1, 1, 1, 1), Keyframe(0, 0, 1, 1)}), 0.6f, 0.6f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, WeightsBendTheSegment) {
  // Weights of a third are the plain Hermite segment.
  AnimationCurve plain({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
  // The two extra arguments are the in-weight and the out-weight. With handles a third of the way
  // along, time runs evenly through the segment, which gives back the unweighted curve.
  AnimationCurve thirds({Keyframe(0, 0, 0, 2, 1.0f / 3, 1.0f / 3), Keyframe(1, 1, 0, 0, 1.0f / 3, 1.0f / 3)});
  for (float t : {0.1f, 0.35f, 0.5f, 0.8f}) EXPECT_NEAR(thirds.Evaluate(t), plain.Evaluate(t), 1e-4f) << t;
  // Heavier handles change the shape but not the ends.
  AnimationCurve heavy({Keyframe(0, 0, 0, 2, 0, 0.9f), Keyframe(1, 1, 0, 0, 0.9f, 0)});
  EXPECT_NEAR(heavy.Evaluate(0), 0, 1e-5f);
  EXPECT_NEAR(heavy.Evaluate(1), 1, 1e-5f);
  // A lower bound on the difference, so that the test fails if the weights are ignored.
  EXPECT_GT(std::fabs(heavy.Evaluate(0.3f) - plain.Evaluate(0.3f)), 0.01f);
}

TEST(AnimationCurve, WrapModes) {
  // On this line the value equals the time, so each expected value below is simply the wrapped
  // time.
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  struct Case {
    CurveWrapMode pre, post;
    float time, expected;
  };
  // Loop keeps the fraction: 3.5 gives 0.5, and -0.25 gives 1 - 0.25 = 0.75. PingPong runs back on
  // odd passes: 1.25 gives 2 - 1.25 = 0.75, while 2.25 is running forward again and gives 0.25.
  const Case cases[] = {
      {CurveWrapMode::Clamp, CurveWrapMode::Clamp, -1, 0},     {CurveWrapMode::Clamp, CurveWrapMode::Clamp, 5, 1},
      {CurveWrapMode::Clamp, CurveWrapMode::Loop, 1.25f, 0.25f}, {CurveWrapMode::Clamp, CurveWrapMode::Loop, 3.5f, 0.5f},
      {CurveWrapMode::Loop, CurveWrapMode::Clamp, -0.25f, 0.75f}, {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 1.25f, 0.75f},
      {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 2.25f, 0.25f}, {CurveWrapMode::PingPong, CurveWrapMode::Clamp, -0.25f, 0.25f},
  };
  for (const Case& k : cases) {
    c.preWrapMode = k.pre;
    c.postWrapMode = k.post;
    EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-5f) << k.time;
  }
}

TEST(AnimationCurve, EditingKeys) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 10), 0);
  // AddKey returns the index in time order, so a key at time 0 goes in front of the one at time 1.
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(2, 0), 2);
  // Two keys may not share a time; the call adds nothing and returns -1.
  EXPECT_EQ(c.AddKey(1, 5), -1);  // same time
  c.SmoothTangents(1);
  EXPECT_FLOAT_EQ(c.keys[1].inTangent, 0);  // (0 − 0) / (2 − 0)
  // Moving the key from time 0 to time 3 sorts it to the end, so its index changes from 0 to 2.
  // Indices kept from before an edit may be stale.
  EXPECT_EQ(c.MoveKey(0, Keyframe(3, 1)), 2);
  EXPECT_FLOAT_EQ(c.keys.front().time, 1);
  c.RemoveKey(0);
  EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurve, ReflectedAsARecord) {
  AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  c.postWrapMode = CurveWrapMode::PingPong;
  std::string json = JsonUtility::ToJson(c);
  EXPECT_NE(json.find("\"keys\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"inTangent\""), std::string::npos) << json;
  AnimationCurve back;
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJson(json, back, &error)) << error;
  ASSERT_EQ(back.length(), 2);
  EXPECT_EQ(back.postWrapMode, CurveWrapMode::PingPong);
  // Equal values between the keys show that times, values and tangents came through, which a check
  // of the key count would not.
  EXPECT_NEAR(back.Evaluate(0.25f), c.Evaluate(0.25f), 1e-6f);
}
