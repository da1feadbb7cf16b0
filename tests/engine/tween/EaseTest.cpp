/*
 * Checks the ease curves twice against one table of reference values: by calling EvaluateEase
 * directly, and by running a tween frame by frame in a TestWorld. The remaining tests cover the
 * overshoot parameter, the ease a tween uses when none is set, and an AnimationCurve in place of a
 * named ease.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// One row serves both the direct test and the tween test; at[i] belongs to the time (i + 1) *
// 0.25.
struct EaseCase {
  Ease ease;
  const char* name;
  float at[3];  // at 0.25, 0.5, 0.75
};

// Reference values of the standard ease curves (Back with overshoot 1.70158).
const EaseCase kEases[] = {
    {Ease::Linear, "Linear", {0.250000f, 0.500000f, 0.750000f}},
    {Ease::InSine, "InSine", {0.076120f, 0.292893f, 0.617317f}},
    {Ease::OutSine, "OutSine", {0.382683f, 0.707107f, 0.923880f}},
    {Ease::InOutSine, "InOutSine", {0.146447f, 0.500000f, 0.853553f}},
    {Ease::InQuad, "InQuad", {0.062500f, 0.250000f, 0.562500f}},
    {Ease::OutQuad, "OutQuad", {0.437500f, 0.750000f, 0.937500f}},
    {Ease::InOutQuad, "InOutQuad", {0.125000f, 0.500000f, 0.875000f}},
    {Ease::InCubic, "InCubic", {0.015625f, 0.125000f, 0.421875f}},
    {Ease::OutCubic, "OutCubic", {0.578125f, 0.875000f, 0.984375f}},
    {Ease::InOutCubic, "InOutCubic", {0.062500f, 0.500000f, 0.937500f}},
    {Ease::InQuart, "InQuart", {0.003906f, 0.062500f, 0.316406f}},
    {Ease::OutQuart, "OutQuart", {0.683594f, 0.937500f, 0.996094f}},
    {Ease::InOutQuart, "InOutQuart", {0.031250f, 0.500000f, 0.968750f}},
    {Ease::InQuint, "InQuint", {0.000977f, 0.031250f, 0.237305f}},
    {Ease::OutQuint, "OutQuint", {0.762695f, 0.968750f, 0.999023f}},
    {Ease::InOutQuint, "InOutQuint", {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InExpo, "InExpo", {0.005524f, 0.031250f, 0.176777f}},
    {Ease::OutExpo, "OutExpo", {0.823223f, 0.968750f, 0.994476f}},
    {Ease::InOutExpo, "InOutExpo", {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InCirc, "InCirc", {0.031754f, 0.133975f, 0.338562f}},
    {Ease::OutCirc, "OutCirc", {0.661438f, 0.866025f, 0.968246f}},
    {Ease::InOutCirc, "InOutCirc", {0.066987f, 0.500000f, 0.933013f}},
    {Ease::InBack, "InBack", {-0.064137f, -0.087698f, 0.182590f}},
    {Ease::OutBack, "OutBack", {0.817410f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, "InOutBack", {-0.099682f, 0.500000f, 1.099682f}},
    {Ease::InElastic, "InElastic", {-0.005524f, -0.015625f, 0.088388f}},
    {Ease::OutElastic, "OutElastic", {0.911612f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, "InOutElastic", {0.011969f, 0.500000f, 0.988031f}},
    {Ease::InBounce, "InBounce", {0.027344f, 0.234375f, 0.527344f}},
    {Ease::OutBounce, "OutBounce", {0.472656f, 0.765625f, 0.972656f}},
    {Ease::InOutBounce, "InOutBounce", {0.117188f, 0.500000f, 0.882812f}},
};

}  // namespace

TEST(Ease, TableOfValues) {
  for (const EaseCase& c : kEases) {
    // The ends are not in the table because they are the same for every row: 0 and 1, even for
    // Back and Elastic, which leave that range in between.
    EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-6f) << c.name;
    // The table is rounded to six decimals, so up to 5e-7 of the tolerance is used up by rounding.
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at[0], 2e-6f) << c.name;
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at[1], 2e-6f) << c.name;
    EXPECT_NEAR(EvaluateEase(c.ease, 0.75f), c.at[2], 2e-6f) << c.name;
    EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-6f) << c.name;
  }
}

TEST(Ease, OvershootShapesBack) {
  EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: a cubic
  // At 0.5 the curve gives 0.875 + 0.125 * overshoot: about 1.0877 with the default 1.70158, and
  // 1.25 with 3.
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, 3.0f), EvaluateEase(Ease::OutBack, 0.5f));
}

// Through a tween: 0 → 10 over 1 s in 1/60 s frames, read a quarter, half, three quarters and the end.
TEST(Ease, TweenFollowsItsEase) {
  for (const EaseCase& c : kEases) {
    atelier::test::TestWorld w;
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(c.ease);
    for (int q = 0; q < 3; ++q) {
      // 15 frames of 1/60 s are a quarter of the tween. InBack must then stand near -0.64, so
      // values outside 0 to 10 have to reach the setter unclamped.
      w.Frames(15);
      EXPECT_NEAR(v, 10.0f * c.at[q], 1e-4f) << c.name << " at " << (q + 1) * 0.25f;
    }
    w.Frames(15);
    // An exact comparison: the last step has to land on the end value itself, without any rounding
    // left over from the frames.
    EXPECT_EQ(v, 10.0f) << c.name << " ends exactly at the end value";
  }
}

TEST(Ease, DefaultIsOutQuad) {
  atelier::test::TestWorld w;
  float v = 0;
  Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  w.Frames(30);
  // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would be at 0.5.
  EXPECT_NEAR(v, 0.75f, 1e-5f);
}

TEST(Ease, CustomCurve) {
  atelier::test::TestWorld w;
  // Up to 1 at a quarter, down to 0.5 at the end: the curve's keys span the tween.
  AnimationCurve curve({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(2, 0.5f)});
  // Tests the curve by itself first, so a failure further down points to the way the tween reads
  // it.
  ASSERT_NEAR(curve.Evaluate(0.5f), 1.0f, 1e-6f);
  float v = 0;
  Tween::To([&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f).SetEase(curve);
  w.Frames(15);
  // The curve's 2 s are squeezed into the 1 s tween: after 0.25 s it is read at 0.5, where its
  // value 1 gives the full 4.
  EXPECT_NEAR(v, 4.0f, 1e-3f);
  w.Frames(45);
  // Unlike the named eases, the curve stops at 0.5, so the tween finishes at 0.5 * 4 = 2 and is
  // not pulled to its end value.
  EXPECT_NEAR(v, 2.0f, 1e-4f);  // where the curve ends
}
