/*
 * Steps sequences through a test world and checks when the tweens, callbacks and intervals inside
 * them play, loop and end. A timeline is built with chained calls, whole frames of 1/60 s are run,
 * and the animated floats or the recorded lines are compared with what that moment should show, so
 * 15 frames stand for 0.25 s. The tweens and callbacks hold references to the locals of the test.
 * Building has to be finished before the first frame, because a sequence that has begun takes no
 * more parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/LinearTween.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;
using tweentest::Linear;
using Lines = std::vector<std::string>;

TEST(Sequence, AppendPlaysOneAfterTheOther) {
  TestWorld w;
  float v = 0;
  Sequence s = Sequence::Create().Append(Linear(v, 1, 0.5f)).Append(Linear(v, 3, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // Both tweens are built while v is 0. The third sample, 0.25 s into the second tween, is 1 + (3
  // - 1) / 2 = 2, which shows that the start value is read when the tween begins; read at build
  // time it would give 1.5.
  const float expected[] = {0.5f, 1.0f, 2.0f, 3.0f};  // the second starts where the first ended
  for (float e : expected) {
    w.Frames(15);
    EXPECT_NEAR(v, e, 1e-5f);
  }
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, JoinInsertAndIntervals) {
  TestWorld w;
  float x = 0, y = 0, z = 0, late = 0;
  // Before the shift x runs from 0 to 0.5, y from 0 to 0.25 and z from 0.25 to 0.75, and the
  // interval ends at 1.0. The prepended half second moves them all, so z plays from 0.75 to 1.25.
  Sequence s = Sequence::Create()
                   .Append(Linear(x, 1, 0.5f))
                   .Join(Linear(y, 1, 0.25f))   // with x
                   .Insert(0.25f, Linear(z, 1, 0.5f))
                   .AppendInterval(0.25f)       // the timeline ends at 0.75 + 0.25
                   .PrependInterval(0.5f);      // everything half a second later
  // Appended after the shift, so it begins at the moved end: 0.5 + 1.0 = 1.5, and 0.25 more gives
  // the 1.75 below.
  s.Append(Linear(late, 1, 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
  w.Frames(30);
  EXPECT_NEAR(x + y + z, 0.0f, 1e-5f);
  w.Frames(15);  // 0.75: 0.25 into the timeline
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_NEAR(y, 1.0f, 1e-5f);
  EXPECT_NEAR(z, 0.0f, 1e-5f);
  w.Frames(15);  // 1.0
  EXPECT_NEAR(x, 1.0f, 1e-5f);
  EXPECT_NEAR(z, 0.5f, 1e-5f);
  w.Frames(15);  // 1.25
  EXPECT_NEAR(z, 1.0f, 1e-5f);
  EXPECT_EQ(late, 0.0f);  // the interval
  w.Frames(15);  // 1.5
  // 1.5 s is the very start of this tween, so a rounding error may already have moved it slightly;
  // hence the tolerance here and the exact check one step earlier.
  EXPECT_NEAR(late, 0.0f, 1e-5f);
  w.Frames(15);  // 1.75
  EXPECT_EQ(late, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, CallbackOrder) {
  TestWorld w;
  Lines lines;
  // The callback keeps the pointer by value and the list by reference; the string literals it is
  // given live for the whole program.
  auto note = [&](const char* what) { return [&lines, what] { lines.push_back(what); }; };
  float v = 0;
  Sequence::Create()
      .AppendCallback(note("first"))
      .Append(Linear(v, 1, 0.5f).OnStart(note("tween start")).OnComplete(note("tween complete")))
      .AppendCallback(note("after"))
      .InsertCallback(0.25f, note("middle"))
      .OnStart(note("sequence start"))
      .OnComplete(note("sequence complete"))
      .OnKill(note("sequence kill"));
  // Three things fall due at time 0, and their order is fixed: the sequence announces itself, then
  // its parts follow in the order they were appended.
  w.Frame();
  EXPECT_EQ(lines, (Lines{"sequence start", "first", "tween start"}));
  // 14 frames are 0.233 s, just short of the callback inserted at 0.25.
  w.Frames(13);
  EXPECT_EQ(lines.size(), 3u);
  w.Frame();  // 0.25
  EXPECT_EQ(lines.back(), "middle");
  // At 0.5 s the tween's end, the callback appended behind it and the end of the sequence all fall
  // in one frame. The parts finish first, then the sequence completes, and the kill comes last.
  w.Frames(15);
  EXPECT_EQ(lines, (Lines{"sequence start", "first", "tween start", "middle", "tween complete", "after",
                          "sequence complete", "sequence kill"}));
}

TEST(Sequence, RestartLoopsRewindToTheStart) {
  TestWorld w;
  float v = 0;
  int firsts = 0, steps = 0;
  Sequence s = Sequence::Create()
                   .AppendCallback([&] { ++firsts; })
                   .Append(Linear(v, 1, 0.5f))
                   .Append(Linear(v, 2, 0.5f))
                   .SetLoops(2)
                   .OnStepComplete([&] { ++steps; });
  // 0.75 s is halfway through the second tween: 1 + (2 - 1) / 2.
  w.Frames(45);
  EXPECT_NEAR(v, 1.5f, 1e-5f);
  w.Frames(15);  // the second cycle begins: back to the first tween's start, not the second's
  EXPECT_NEAR(v, 0.0f, 1e-5f);
  // The callback sits at time 0, so it fires again as soon as the second cycle begins, in the same
  // frame that completes the first step.
  EXPECT_EQ(firsts, 2);
  EXPECT_EQ(steps, 1);
  w.Frames(15);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  // 120 frames in total, two cycles of 1 s. The last cycle ends at its end value and does not
  // rewind.
  w.Frames(45);
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, YoyoLoopsPlayBack) {
  TestWorld w;
  float v = 0;
  Sequence s = Sequence::Create().Append(Linear(v, 1, 0.5f)).Append(Linear(v, 2, 0.5f)).SetLoops(2, LoopType::Yoyo);
  w.Frames(60);
  EXPECT_NEAR(v, 2.0f, 1e-5f);
  // 0.25 s into the way back the second tween is halfway from 2 to 1. After another 0.5 s the
  // first one is halfway from 1 to 0.
  w.Frames(15);
  EXPECT_NEAR(v, 1.5f, 1e-5f);
  w.Frames(30);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  w.Frames(15);
  EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, DelaysAndLoopsOfTheTweensInside) {
  TestWorld w;
  float v = 0, u = 0;
  Sequence s = Sequence::Create()
                   .Append(Linear(v, 1, 0.25f).SetDelay(0.25f))
                   .Append(Linear(u, 1, 0.25f).SetLoops(2, LoopType::Yoyo));
  // A delay and the loops of an inner tween take up room on the timeline: 0.25 + 0.25 for v and 2
  // * 0.25 for u.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  w.Frames(15);
  EXPECT_NEAR(v, 0.0f, 1e-5f);
  w.Frames(15);
  EXPECT_NEAR(v, 1.0f, 1e-5f);
  // 0.75 s is where u turns round: its first loop has ended at 1 and the second leads back to 0.
  w.Frames(15);
  EXPECT_NEAR(u, 1.0f, 1e-5f);
  w.Frames(15);
  EXPECT_EQ(u, 0.0f);
}

TEST(Sequence, NestedSequences) {
  TestWorld w;
  float v = 0, u = 0;
  Lines lines;
  Sequence inner = Sequence::Create()
                       .Append(Linear(v, 1, 0.25f))
                       .Append(Linear(v, 0, 0.25f))
                       .OnComplete([&] { lines.push_back("inner complete"); });
  Sequence outer = Sequence::Create()
                       .Append(inner)
                       .Append(Linear(u, 1, 0.5f))
                       .AppendCallback([&] { lines.push_back("outer end"); })
                       .SetLoops(2);
  // Passing false leaves the outer loops out: the inner sequence takes 0.5 s and u another 0.5 s.
  EXPECT_FLOAT_EQ(outer.Duration(false), 1.0f);
  w.Frames(15);
  EXPECT_NEAR(v, 1.0f, 1e-5f);
  w.Frames(30);
  EXPECT_EQ(v, 0.0f);
  EXPECT_NEAR(u, 0.5f, 1e-5f);
  EXPECT_EQ(lines, Lines{"inner complete"});
  w.Frames(15);
  EXPECT_EQ(lines, (Lines{"inner complete", "outer end"}));
  EXPECT_NEAR(u, 0.0f, 1e-5f);  // the second cycle rewound it
  // The inner sequence is played again in the second cycle, so its completion is reported once per
  // outer cycle.
  w.Frames(60);
  EXPECT_EQ(lines, (Lines{"inner complete", "outer end", "inner complete", "outer end"}));
  EXPECT_EQ(u, 1.0f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST(Sequence, KillAndComplete) {
  // The flag goes to Kill; the values and lines are what must be found afterwards.
  struct Case {
    const char* name;
    bool complete;
    float v, u;
    Lines lines;
  };
  const Case cases[] = {
      {"kill", false, 0.5f, 0, {"kill"}},
      {"complete", true, 1, 1, {"later callback", "complete", "kill"}},
  };
  for (const Case& c : cases) {
    TestWorld w;
    float v = 0, u = 0;
    Lines lines;
    Tween first = Linear(v, 1, 0.5f);
    Sequence s = Sequence::Create()
                     .Append(first)
                     .AppendCallback([&] { lines.push_back("later callback"); })
                     .Append(Linear(u, 1, 0.5f))
                     .OnComplete([&] { lines.push_back("complete"); })
                     .OnKill([&] { lines.push_back("kill"); });
    w.Frames(15);
    EXPECT_TRUE(first.IsActive()) << c.name;
    first.Kill();  // a tween inside a sequence is the sequence's to control
    EXPECT_TRUE(w.log().Has(LogLevel::Warning, "part of a sequence")) << c.name;
    EXPECT_TRUE(first.IsPlaying()) << c.name;
    // The kill comes at 0.25 s, with v at 0.5 and u not begun. Completing plays out the rest,
    // including the callback between the two tweens, before the sequence reports its own end.
    s.Kill(c.complete);
    EXPECT_FALSE(s.IsActive()) << c.name;
    EXPECT_FALSE(first.IsActive()) << c.name;
    EXPECT_NEAR(v, c.v, 1e-5f) << c.name;
    EXPECT_EQ(u, c.u) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
    // Another second of frames shows that nothing still moves the value.
    w.Frames(60);
    EXPECT_NEAR(v, c.v, 1e-5f) << c.name;
  }
}

TEST(Sequence, BuildingAfterItBeganIsRefused) {
  TestWorld w;
  float v = 0, u = 0;
  Sequence s = Sequence::Create().Append(Linear(v, 1, 0.5f));
  w.Frame();
  s.Append(Linear(u, 1, 0.1f));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Sequence::Append ignored: the sequence has already begun"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  // A running tween cannot join a sequence, nor can a sequence contain itself.
  Tween running = Linear(u, 1, 1);
  // This frame lets the tween begin, which is what makes the sequence refuse it.
  w.Frame();
  Sequence other = Sequence::Create();
  other.Append(running).Append(other);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "the tween is already playing"));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "cannot contain itself"));
  // Both appends were refused, so the timeline is still empty.
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  w.Frames(60);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(u, 1.0f);
}

// A head shake that waits, then swings through its angles and repeats forever.
TEST(Sequence, EndlessShakeOfAnEmoji) {
  TestWorld w;
  Transform* emoji = w.Object("emoji")->transform();
  Sequence s = Sequence::Create();
  for (float angle : {10.0f, -10.0f, 7.0f, -7.0f, 0.0f}) s.Append(Tween::LocalRotate(emoji, {0, 0, angle}, 0.2f));
  s.AppendInterval(1).PrependInterval(0.5f).SetLoops(-1);
  // One cycle is 0.5 + 5 * 0.2 + 1 = 2.5 s.
  EXPECT_FLOAT_EQ(s.Duration(false), 2.5f);
  // Euler angles read back between 0 and 360, so -10 would appear as 350; the difference from 0
  // restores the sign.
  auto z = [&] { return Mathf::DeltaAngle(0, emoji->localEulerAngles().z); };
  w.Frames(30 + 12);
  EXPECT_NEAR(z(), 10.0f, 1e-2f);
  w.Frames(12);
  EXPECT_NEAR(z(), -10.0f, 1e-2f);
  // 10 s are exactly four cycles of 2.5 s, so the shake is back at the same point, 0.9 s into a
  // cycle.
  w.Seconds(10.0f);  // four cycles later
  EXPECT_NEAR(z(), -10.0f, 1e-2f);
  EXPECT_EQ(s.CompletedLoops(), 4);
  EXPECT_TRUE(s.IsPlaying());
}

TEST(Sequence, ATweenWhoseTargetIsDestroyedDropsOut) {
  TestWorld w;
  GameObject* coin = w.Object("coin");
  float v = 0;
  bool ended = false;
  Sequence s = Sequence::Create()
                   .Append(Tween::LocalMove(coin->transform(), {1, 0, 0}, 0.5f))
                   .Join(Linear(v, 1, 1))
                   .AppendCallback([&] { ended = true; });
  w.Frames(10);
  Object::Destroy(coin);
  // The move has lost its object, but the joined tween still runs its full second and the callback
  // behind it is reached.
  w.Frames(50);
  EXPECT_EQ(v, 1.0f);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(s.IsActive());

  // A sequence with a target goes with it, quietly.
  GameObject* panel = w.Object("panel");
  bool called = false;
  Sequence owned = Sequence::Create().AppendInterval(0.5f).AppendCallback([&] { called = true; }).SetTarget(panel);
  w.Frames(10);
  Object::Destroy(panel);
  // 40 frames are 0.67 s, past the 0.5 s at which the callback would have been due.
  w.Frames(30);
  EXPECT_FALSE(called);
  EXPECT_FALSE(owned.IsActive());
}
