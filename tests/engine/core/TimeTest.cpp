/*
 * Steps a test world by known frame lengths and compares the clocks that result: frame count,
 * scaled time, unscaled time and real time. Scaling affects game time and the fixed steps taken
 * from it, while frames and unscaled time go on. A parameterised test counts the fixed steps for
 * several frame lengths, and the remaining ones cover very long frames and the target frame rate.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CoreProbe;

TEST(Time, AdvancesByTheFixedFrameTime) {
  atelier::test::TestWorld w;
  EXPECT_EQ(Time::frameCount(), 0);
  w.Frames(90);
  EXPECT_EQ(Time::frameCount(), 90);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_NEAR(Time::time(), 1.5f, 1e-5f);
  EXPECT_NEAR(Time::unscaledTime(), 1.5f, 1e-5f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.5f, 1e-5f);
  // Half a second is 30 frames of 1/60 s, which brings the count from 90 to 120.
  w.Seconds(0.5f);
  EXPECT_EQ(Time::frameCount(), 120);
}

TEST(Time, TimeScaleSlowsAndFreezesGameTimeOnly) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  Time::SetTimeScale(0.5f);
  w.Frames(60);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
  EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5f);
  int fixedBefore = p->fixedUpdates;
  Time::SetTimeScale(0);
  w.Frames(30);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
  EXPECT_NEAR(Time::unscaledTime(), 1.5f, 1e-5f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.5f, 1e-5f);
  EXPECT_EQ(p->fixedUpdates, fixedBefore);  // no fixed steps while frozen
  EXPECT_EQ(p->updates, 90);                // frames still run
  // A negative scale is stored as zero, so game time cannot run backwards.
  Time::SetTimeScale(-2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

struct FixedCase {
  float frameTime;
  float fixedDelta;
  int frames;
  // Expected total, frames × frameTime / fixedDelta. For example, 4 frames of 0.25 s make 1 s,
  // which holds 20 steps of 0.05 s.
  int steps;
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, CountAndDeltaInsideTheStep) {
  const FixedCase& c = GetParam();
  atelier::test::TestWorld w(c.frameTime);
  Time::SetFixedDeltaTime(c.fixedDelta);
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  // No step can have a negative length, so -1 would reveal that the callback never ran.
  float seen = -1;
  p->onFixedUpdate = [&](CoreProbe&) { seen = Time::deltaTime(); };
  w.Frames(c.frames);
  EXPECT_EQ(p->fixedUpdates, c.steps);
  EXPECT_FLOAT_EQ(seen, c.fixedDelta);
  EXPECT_FLOAT_EQ(Time::deltaTime(), c.frameTime);  // outside the step: the frame's
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60.0f, 0.02f, 60, 50}, FixedCase{1.0f / 30.0f, 0.02f, 30, 50},
                                           FixedCase{0.1f, 0.02f, 10, 50}, FixedCase{1.0f / 60.0f, 1.0f / 60.0f, 10, 10},
                                           FixedCase{0.25f, 0.05f, 4, 20}));

TEST(Time, LongFramesAreClampedAndABacklogIsDropped) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  // Game time takes at most a third of a second from one frame, while the real-time clock counts
  // all five seconds.
  w.engine().StepWithDelta(5.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-5f);
  // A burst of time scale must not leave later frames catching up forever.
  Time::SetTimeScale(100);
  w.Frames(3);
  Time::SetTimeScale(1);
  int before = p->fixedUpdates;
  w.Frames(6);
  // Allows one fixed step per frame on average. Steps still owed from the three frames at scale
  // 100 would push the difference past this.
  EXPECT_LE(p->fixedUpdates - before, 6);
}

TEST(Time, TargetFrameRateIsKeptAndFixedFramesIgnoreIt) {
  atelier::test::TestWorld w;
  EXPECT_EQ(Time::targetFrameRate(), -1);
  Time::SetTargetFrameRate(30);
  EXPECT_EQ(Time::targetFrameRate(), 30);
  // These frames keep the world's own 1/60 s, although the target asks for 30 a second.
  w.Frames(3);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}
