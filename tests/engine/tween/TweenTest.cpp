/*
 * Steps single tweens through a test world and checks their values, callbacks, loops and handles,
 * and how they end: by running out, by a call, by the loss of their target or by an exception. A
 * tween is started through a static function and shaped by chained calls, then moves once a frame
 * in the tween phase, by 1/60 s at normal time scale. A handle stays usable after the end, where
 * calls on it do nothing. Journal records the order of callbacks, which runs start, step,
 * complete, kill for a tween that finishes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/core/Probe.h"
#include "tests/engine/tween/LinearTween.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;
using tweentest::Linear;
using Lines = std::vector<std::string>;

namespace {

// Records the callbacks of a tween (OnUpdate counted, not listed).
struct Journal {
  // Callback names in the order they came, so one comparison checks both which callbacks ran and
  // their sequence.
  Lines lines;
  int updates = 0;
  // Hands back the same chain with the recording callbacks attached, so a test can go on
  // configuring it. The callbacks capture this, so the journal must stay where it is while the
  // tween can still call back; the name is copied into each callback, so two tweens can share one
  // journal.
  template <class H>
  H Watch(H h, const std::string& name) {
    return h.OnStart([this, name] { lines.push_back(name + ":start"); })
        .OnUpdate([this] { ++updates; })
        .OnStepComplete([this, name] { lines.push_back(name + ":step"); })
        .OnComplete([this, name] { lines.push_back(name + ":complete"); })
        .OnKill([this, name] { lines.push_back(name + ":kill"); });
  }
};

}  // namespace

TEST(Tween, ValuesAtExactFrameTimes) {
  TestWorld w;
  float v = 0;
  Journal j;
  Tween t = j.Watch(Linear(v, 2.0f, 1.0f), "t");
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(v, 0.0f);  // begins in the next tween phase
  // The first frame already advances the tween by 1/60 s; it is not spent on setting up.
  w.Frame();
  EXPECT_NEAR(v, 2.0f / 60.0f, 1e-6f);
  w.Frames(29);
  EXPECT_NEAR(v, 1.0f, 1e-5f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
  EXPECT_TRUE(t.IsPlaying());
  // 59 frames: one short of the end, so nothing but the start may have been reported.
  w.Frames(29);
  EXPECT_LT(v, 2.0f);
  EXPECT_TRUE(j.lines == Lines{"t:start"});
  w.Frame();
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(j.lines, (Lines{"t:start", "t:step", "t:complete", "t:kill"}));
  // The completing frame counts as an update too, and the frames after the end add none.
  EXPECT_EQ(j.updates, 60);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  w.Frames(10);
  EXPECT_EQ(j.updates, 60);
}

TEST(Tween, DelayWaitsThenReadsTheStartValue) {
  TestWorld w;
  float v = 0;
  Journal j;
  Tween t = j.Watch(Linear(v, 10.0f, 0.5f).SetDelay(0.5f), "t");
  // 20 frames are 0.33 s, still inside the delay. The start is not reported yet, and Elapsed
  // leaves the waiting time out.
  w.Frames(20);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_EQ(t.Elapsed(), 0.0f);
  v = 4;  // changed during the delay: the tween starts from here
  w.Frames(10);
  EXPECT_EQ(j.lines, Lines{"t:start"});
  EXPECT_NEAR(v, 4.0f, 1e-4f);
  // Halfway from the new start: 4 + (10 - 4) / 2 = 7. With the value from before the delay it
  // would be 5.
  w.Frames(15);
  EXPECT_NEAR(v, 7.0f, 1e-4f);
  w.Frames(15);
  EXPECT_EQ(v, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, Loops) {
  // One loop mode with its expected samples; end is the value left behind once all loops are done.
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float at[6];  // every 0.25 s of 0.5 s cycles (a cycle boundary reads as the next cycle's start)
    float end;
  };
  // Restart jumps back to 0 at each boundary, yoyo turns round, and incremental starts each cycle
  // where the last one ended, so three cycles reach 3. An odd number of yoyo cycles ends at the
  // far value, an even number at the start.
  const Case cases[] = {
      {"restart", 3, LoopType::Restart, {0.5f, 0, 0.5f, 0, 0.5f, 1}, 1},
      {"yoyo even", 2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0, 0}, 0},
      {"yoyo odd", 3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}, 1},
      {"incremental", 3, LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3}, 3},
  };
  for (const Case& c : cases) {
    TestWorld w;
    float v = 0;
    Journal j;
    Tween t = j.Watch(Linear(v, 1.0f, 0.5f).SetLoops(c.loops, c.type), "t");
    for (int i = 0; i < 6; ++i) {
      w.Frames(15);
      // A cycle spans two samples, so two loops are over after four; the last two entries of that
      // row only fill the array.
      if (i < 2 * c.loops) {
        EXPECT_NEAR(v, c.at[i], 1e-5f) << c.name << " at " << (i + 1) * 0.25f;
      }
    }
    EXPECT_EQ(v, c.end) << c.name;
    EXPECT_FALSE(t.IsActive()) << c.name;
    // The start, completion and kill are reported once for the whole tween, the step once per
    // loop, the last loop included.
    Lines expected{"t:start"};
    for (int i = 0; i < c.loops; ++i) expected.push_back("t:step");
    expected.insert(expected.end(), {"t:complete", "t:kill"});
    EXPECT_EQ(j.lines, expected) << c.name;
  }
}

TEST(Tween, YoyoPlaysTheEaseBackwards) {
  TestWorld w;
  float v = 0;
  Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
  // 0.25 s into the way back the ease is read at 0.75, which gives 1 - 0.25 * 0.25 = 0.9375. An
  // ease started afresh towards 0 would have come down to 0.5625 by then.
  w.Frames(60 + 15);
  EXPECT_NEAR(v, EvaluateEase(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST(Tween, EndlessLoopsUntilKilled) {
  TestWorld w;
  float v = 0;
  Tween t = Linear(v, 1.0f, 0.5f).SetLoops(-1);
  w.Seconds(10.0f);
  EXPECT_TRUE(t.IsActive());
  // 10 s of 0.5 s cycles.
  EXPECT_EQ(t.CompletedLoops(), 20);
  EXPECT_TRUE(std::isinf(t.Duration()));
  // The length of one cycle stays finite when the total is not.
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  w.Frames(15);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  t.Complete();  // the end of the current cycle
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, RelativeAndFrom) {
  TestWorld w;
  Transform* a = w.Object("a")->transform();
  a->SetLocalPosition({2, 0, 0});
  // Relative makes the end an offset: 2 + 1 = 3 on x.
  Tween::LocalMove(a, {1, 0, 0}, 0.5f).SetRelative();
  Transform* b = w.Object("b")->transform();
  b->SetLocalScale({2, 2, 2});
  // From writes its value when it is called, not when the tween begins, so the object does not
  // show its old scale during the delay.
  Tween::Scale(b, 1.0f, 0.5f).From(0.5f).SetDelay(0.5f);
  EXPECT_EQ(b->localScale(), Vector3(0.5f, 0.5f, 0.5f));  // at once, before any frame
  w.Frames(30);
  EXPECT_EQ(a->localPosition(), Vector3(3, 0, 0));
  EXPECT_EQ(b->localScale(), Vector3(0.5f, 0.5f, 0.5f));  // through the delay
  w.Frames(30);
  EXPECT_EQ(b->localScale(), Vector3(1, 1, 1));
}

TEST(Tween, FromOfTheWrongTypeIsRefused) {
  TestWorld w;
  Transform* a = w.Object("a")->transform();
  // A colour cannot be the start of a position tween. Only the From is dropped; the tween itself
  // still runs from the current position.
  Tween::Move(a, {1, 0, 0}, 0.5f).From(Color::red());
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Tween From ignored"));
  w.Frames(30);
  EXPECT_EQ(a->position(), Vector3(1, 0, 0));
}

TEST(Tween, KillWithAndWithoutComplete) {
  // The flag for Kill and the lines that must have been recorded by then.
  struct Case {
    const char* name;
    bool complete;
    Lines lines;
  };
  const Case cases[] = {
      {"kill", false, {"t:start", "t:kill"}},
      {"kill completing", true, {"t:start", "t:step", "t:complete", "t:kill"}},
  };
  for (const Case& c : cases) {
    TestWorld w;
    float v = 0;
    Journal j;
    Tween t = j.Watch(Linear(v, 1.0f, 1.0f), "t");
    w.Frames(30);
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsActive()) << c.name;
    // Half of the second has passed, so a plain kill leaves v at 0.5 while a completing one moves
    // it to the end first.
    EXPECT_NEAR(v, c.complete ? 1.0f : 0.5f, 1e-5f) << c.name;
    EXPECT_EQ(j.lines, c.lines) << c.name;
    w.Frames(30);
    EXPECT_NEAR(v, c.complete ? 1.0f : 0.5f, 1e-5f) << c.name << " stays";
    t.Kill(true);  // an ended tween: nothing happens
    EXPECT_EQ(j.lines, c.lines) << c.name;
  }
}

TEST(Tween, CompleteBeforeItBegan) {
  TestWorld w;
  float v = 3;
  Journal j;
  Tween t = j.Watch(Linear(v, 1.0f, 1.0f).SetDelay(2).SetRelative(), "t");
  // No frame has run, so this call has to skip the delay, read the start value 3, add the relative
  // 1 and report all the callbacks by itself.
  t.Complete();
  EXPECT_EQ(v, 4.0f);
  EXPECT_EQ(j.lines, (Lines{"t:start", "t:step", "t:complete", "t:kill"}));
  bool called = false;
  // Completing a delayed call runs its function now instead of after 5 s.
  Tween::DelayedCall(5, [&] { called = true; }).Complete();
  EXPECT_TRUE(called);
}

TEST(Tween, PauseAndPlay) {
  TestWorld w;
  float v = 0;
  Tween t = Linear(v, 1.0f, 1.0f);
  w.Frames(15);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // Paused frames add nothing to the elapsed time: 15 frames before and 15 after the pause make
  // 0.5 s.
  w.Frames(30);
  EXPECT_NEAR(v, 0.25f, 1e-5f);
  t.Play();
  w.Frames(15);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
}

TEST(Tween, HandlesAreSafeAfterTheEnd) {
  TestWorld w;
  float v = 0;
  Tween t = Linear(v, 1.0f, 0.1f);
  Tween copy = t;
  EXPECT_TRUE(copy == t);
  // 10 frames are more than the 6 the tween needs.
  w.Frames(10);
  EXPECT_FALSE(t.IsActive());
  // Every call on an ended tween does nothing.
  t.SetDelay(1).SetLoops(3).OnComplete([] { ADD_FAILURE() << "an ended tween called back"; }).Play();
  t.Complete();
  t.Kill(true);
  // An ended tween keeps no time to read; the handle answers 0.
  EXPECT_EQ(t.Elapsed(), 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  // A handle that was never given a tween behaves like one whose tween has ended.
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Kill();
  w.Frames(10);
  EXPECT_EQ(v, 1.0f);
  // And after the engine that ran it is gone.
  Tween late;
  {
    // The handle is declared outside this block, so it outlives the world that ran its tween.
    TestWorld other;
    late = Linear(v, 0.0f, 1.0f);
    other.Frames(2);
    EXPECT_TRUE(late.IsActive());
  }
  EXPECT_FALSE(late.IsActive());
  late.Complete();
}

TEST(Tween, KillByTarget) {
  TestWorld w;
  GameObject* hand = w.Object("hand");
  GameObject* other = w.Object("other");
  auto* group = hand->AddComponent<CanvasGroup>();
  Tween move = Tween::Move(hand->transform(), {1, 0, 0}, 1);
  Tween scale = Tween::Scale(hand->transform(), 2.0f, 1);
  Tween fade = Tween::Fade(group, 0, 1);
  float v = 0;
  // The target here is the game object itself, not one of its components, so killing by the
  // transform must pass it over.
  Tween custom = Linear(v, 1, 1).SetTarget(hand);
  Tween untouched = Tween::Move(other->transform(), {1, 0, 0}, 1);
  w.Frames(30);
  EXPECT_TRUE(Tween::IsTweening(hand->transform()));
  // Only the move and the scale have the transform as their target; the fade belongs to the group.
  EXPECT_EQ(Tween::Kill(hand->transform()), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_TRUE(fade.IsActive());
  EXPECT_FALSE(Tween::IsTweening(hand->transform()));
  // A game object: its own tweens and its components'.
  EXPECT_EQ(Tween::Kill(hand, true), 2);
  // The flag asked for completion, so the fade and the custom tween were taken to their end values
  // before they ended.
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_TRUE(untouched.IsActive());
  EXPECT_EQ(Tween::Kill(nullptr), 0);
  Tween::To([&] { return v; }, [&](float x) { v = x; }, 0.0f, 1).SetId("fade-out");
  EXPECT_EQ(Tween::KillById("fade-out"), 1);
  // Just the move of the other object is left by now.
  EXPECT_EQ(Tween::KillAll(), 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Tween, TargetDestroyedMidTween) {
  TestWorld w;
  GameObject* go = w.Object("hand");
  Journal j;
  Tween t = j.Watch(Tween::LocalMove(go->transform(), {1, 0, 0}, 1), "t");
  auto* group = go->AddComponent<CanvasGroup>();
  Tween fade = j.Watch(Tween::Fade(group, 0, 1), "fade");
  float v = 0;
  // Counts the getter calls: the value is read once, at the start, and not again on later frames.
  int reads = 0;
  // A getter and setter that would reach into the object: guarded by the target.
  Tween custom = Tween::To([&] { ++reads; return v; }, [&](float x) { v = x; }, 1.0f, 1)
                     .SetTarget(go->transform())
                     .SetEase(Ease::Linear);
  w.Frames(10);
  // Taken before the object is destroyed, to measure how far the tweens still get afterwards.
  int updates = j.updates;
  float reached = v;
  EXPECT_EQ(reads, 1);
  Object::Destroy(go);
  w.Frame();  // destroyed at the end of this frame
  w.Frames(60);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(custom.IsActive());
  // One update each from the two watched tweens; the custom one is not in the journal.
  EXPECT_EQ(j.updates, updates + 2);  // the destroying frame still ran both
  // The linear tween gains exactly one frame's share, 1/60, and then stands still.
  EXPECT_NEAR(v, reached + 1.0f / 60.0f, 1e-5f);
  EXPECT_EQ(j.lines, (Lines{"t:start", "fade:start"}));  // no callbacks into the destroyed object
  EXPECT_EQ(Tween::ActiveCount(), 0);
  t.Complete();
  t.Kill(true);
}

TEST(Tween, TargetDestroyedBeforeItBegins) {
  TestWorld w;
  GameObject* go = w.Object("icon");
  Tween t = Tween::Scale(go->transform(), 2.0f, 1);
  // The object goes before the first frame, so the calls below meet a tween that has not begun and
  // has nothing left to move.
  Object::DestroyImmediate(go);
  t.From(0.0f);
  t.Complete();
  w.Frames(2);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, CallbacksStartAndKillTweens) {
  TestWorld w;
  float a = 0, b = 0, c = 0;
  // Declared ahead of the callback, which captures them by reference and uses what they hold when
  // it runs.
  Tween tb, tc;
  Linear(a, 1, 0.5f).OnComplete([&] {
    tb = Linear(b, 1, 0.5f);  // begins in the next tween phase
    tc.Kill();                // later in the same phase: stops before it moves this frame
  });
  tc = Linear(c, 1, 1);
  w.Frames(29);
  // The value one frame before the callback; it must be found unchanged after the frame in which
  // the tween was killed.
  float cBefore = c;
  w.Frame();
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_TRUE(tb.IsActive());
  EXPECT_FALSE(tc.IsActive());
  EXPECT_EQ(c, cBefore);
  // The new tween did not move in the frame that created it, so these 15 frames are its first 0.25
  // s.
  w.Frames(15);
  EXPECT_NEAR(b, 0.5f, 1e-5f);
  w.Frames(15);
  EXPECT_EQ(b, 1.0f);
}

TEST(Tween, CallbacksEndTheirOwnTween) {
  TestWorld w;
  float v = 0;
  Journal j;
  // Declared first and assigned afterwards, so that the callback can capture the handle of its own
  // tween.
  Tween t;
  t = j.Watch(Linear(v, 1, 1), "t").OnUpdate([&] {
    // Frame 14 gives 0.233 and frame 15 gives 0.25. A limit between the two makes the kill fall on
    // frame 15 even if the sum is rounded slightly down.
    if (v >= 0.24f) t.Kill();
  });
  w.Frames(30);
  EXPECT_NEAR(v, 0.25f, 1e-5f);
  EXPECT_EQ(j.lines, (Lines{"t:start", "t:kill"}));

  float u = 0;
  Tween looping;
  int steps = 0;
  looping = Linear(u, 1, 0.25f).SetLoops(-1).OnStepComplete([&] {
    // Completing finishes the current cycle, which would report another step from inside this
    // callback; the count of 2 shows that it does not.
    if (++steps == 2) looping.Complete();
  });
  // One second would be four cycles if the tween had not been completed at the second.
  w.Frames(60);
  EXPECT_EQ(steps, 2);  // a callback is not called again from inside itself
  EXPECT_FALSE(looping.IsActive());
  EXPECT_EQ(u, 1.0f);
}

TEST(Tween, StartedInUpdateMovesInTheSameFrame) {
  TestWorld w;
  float v = 0;
  auto* probe = w.Object("p")->AddComponent<coretest::CoreProbe>();
  w.Frame();
  bool made = false;
  probe->onUpdate = [&](coretest::CoreProbe&) {
    // The hook runs every frame; the flag keeps it to a single tween.
    if (!made) Linear(v, 1, 1);
    made = true;
  };
  w.Frame();
  // The tween phase comes after Update in a frame, so a tween made there already moves by one
  // step.
  EXPECT_NEAR(v, 1.0f / 60.0f, 1e-6f);
}

TEST(Tween, TimeScale) {
  TestWorld w;
  float scaled = 0, unscaled = 0;
  Linear(scaled, 1, 1);
  // This one runs on unscaled time and takes no notice of the changes below.
  Tween u = Linear(unscaled, 1, 1).SetUpdate(true);
  w.Frames(15);
  Time::SetTimeScale(0);
  w.Frames(30);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f);  // frozen
  EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
  Time::SetTimeScale(0.5f);
  // At half speed 30 frames add 0.25 to the scaled tween, giving 0.5. The unscaled one needs only
  // 15 of them to reach 1.
  w.Frames(30);
  EXPECT_NEAR(scaled, 0.5f, 1e-5f);
  EXPECT_EQ(unscaled, 1.0f);
  EXPECT_FALSE(u.IsActive());
}

TEST(Tween, Rotations) {
  TestWorld w;
  Transform* arrow = w.Object("arrow")->transform();
  Tween::LocalRotate(arrow, {0, 0, 85}, 0.5f).SetEase(Ease::Linear);
  w.Frames(15);
  EXPECT_NEAR(arrow->localEulerAngles().z, 42.5f, 1e-2f);
  w.Frames(15);
  EXPECT_NEAR(arrow->localEulerAngles().z, 85.0f, 1e-3f);
  // The shortest way from +85° to -85° passes 0°.
  Tween::LocalRotate(arrow, {0, 0, -85}, 0.5f).SetEase(Ease::Linear);
  w.Frames(15);
  // Near 0 the angle may read as just under 360, so the difference is compared, not the raw value.
  EXPECT_NEAR(Mathf::DeltaAngle(0, arrow->localEulerAngles().z), 0.0f, 1e-2f);
  w.Frames(15);
  // -85 reads back as 360 - 85 = 275.
  EXPECT_NEAR(arrow->localEulerAngles().z, 275.0f, 1e-3f);

  // Beyond 360: every degree is turned.
  Transform* wheel = w.Object("wheel")->transform();
  // 720 degrees in 2 s are 360 a second: 90 after 0.25 s, 270 after 0.75 s, and two whole turns at
  // the end. The shortest way would not have turned at all.
  Tween::Rotate(wheel, {0, 720, 0}, 2, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  w.Frames(15);
  EXPECT_NEAR(wheel->eulerAngles().y, 90.0f, 1e-2f);
  w.Frames(30);
  EXPECT_NEAR(wheel->eulerAngles().y, 270.0f, 1e-2f);
  w.Frames(75);
  EXPECT_NEAR(Mathf::DeltaAngle(0, wheel->eulerAngles().y), 0.0f, 1e-2f);

  // Relative turns add to the current orientation; From takes Euler angles.
  Transform* head = w.Object("head")->transform();
  head->SetLocalEulerAngles({0, 30, 0});
  Tween::LocalRotate(head, {0, 30, 0}, 0.5f).SetRelative();
  Transform* emoji = w.Object("emoji")->transform();
  Tween::LocalRotate(emoji, Quaternion::identity(), 0.5f).From(Vector3(0, 0, 10));
  // The start angle is in place before any frame has run.
  EXPECT_NEAR(emoji->localEulerAngles().z, 10.0f, 1e-3f);
  w.Frames(30);
  EXPECT_NEAR(head->localEulerAngles().y, 60.0f, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(0, emoji->localEulerAngles().z), 0.0f, 1e-3f);
}

TEST(Tween, PunchAndShakeReturnToTheStart) {
  TestWorld w;
  Transform* t = w.Object("stamp")->transform();
  t->SetLocalPosition({1, 2, 3});
  Tween::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1, 4, 0.5f);
  Tween::ShakePosition(t, 1, 0.2f, 10);
  float maxScale = 1, minScale = 1, maxOffset = 0;
  // Stops one frame before the end, so the extremes are gathered while both effects are still
  // running and the last frame can be checked alone.
  for (int i = 0; i < 59; ++i) {
    w.Frame();
    maxScale = std::max(maxScale, t->localScale().x);
    minScale = std::min(minScale, t->localScale().x);
    maxOffset = std::max(maxOffset, Vector3::Distance(t->localPosition(), {1, 2, 3}));
  }
  EXPECT_GT(maxScale, 1.2f);
  // The punch adds at most its own 0.5 to the scale of 1. The swing back is at most 0.5 * 0.5,
  // hence the 0.75 below.
  EXPECT_LE(maxScale, 1.5f);
  EXPECT_LT(minScale, 1.0f);
  EXPECT_GE(minScale, 0.75f);  // elasticity 0.5: swings back half as far
  EXPECT_GT(maxOffset, 0.05f);
  // Each axis may be off by up to 0.2, so the distance is bounded by the diagonal, 0.2 * sqrt(3),
  // about 0.346.
  EXPECT_LE(maxOffset, 0.2f * std::sqrt(3.0f) + 1e-5f);
  w.Frame();
  // Exact comparison: the effects must leave no rounding residue in the transform.
  EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
}

TEST(Tween, ExceptionsAreLoggedAndThePhaseGoesOn) {
  TestWorld w;
  float v = 0, other = 0;
  // A throwing setter ends its tween, and the id is what names the tween in the log.
  Tween bad = Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1).SetId("bad");
  // The throw comes after the last value was set, so this tween still reaches 1 and ends.
  Tween noisy = Linear(other, 1, 0.5f).OnComplete([] { throw std::runtime_error("callback broke"); });
  // Made after the two failing tweens; reaching 1 shows that their exceptions did not stop the
  // rest of the phase.
  Linear(v, 1, 0.5f);
  w.Frames(30);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Exception in update of tween \"bad\": setter broke"));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "callback broke"));
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(other, 1.0f);
  EXPECT_FALSE(noisy.IsActive());
}

TEST(Tween, MissingObjectGivesAnInactiveTween) {
  TestWorld w;
  // A null object still gives a handle, one that is already inactive, so callers can chain on it.
  Tween t = Tween::Move(nullptr, {1, 0, 0}, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Tween::Move was given no object"));
}
