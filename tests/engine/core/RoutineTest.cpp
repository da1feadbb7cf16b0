/*
 * Drives coroutines through a component and a test world whose frames advance only when the test
 * steps them, so each resume point can be checked as an exact frame number. Most of the routines
 * write into a Trace that the test owns, while the lambda routines write to captured locals.
 * Starting a routine runs it up to its first wait, and later frames resume it from there. The
 * tests then cover what ends a routine early: a stop, an inactive object, a destroyed owner or an
 * exception. Many close by expecting a running count of zero, which shows that nothing stays
 * scheduled.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CoreProbe;

namespace {
// Records at which frame (and game time) each step of a routine ran.
struct Trace {
  std::vector<int> frames;
  std::vector<double> times;
  // Set as the last step by the routines that use it, so it stays false when one is stopped or
  // throws before its end.
  bool done = false;
  void Mark() {
    frames.push_back(Time::frameCount());
    times.push_back(Time::timeAsDouble());
  }
};

// Makes n + 1 marks: one at the start and one after each wait. The routine keeps only the raw
// pointer, so the Trace must outlive it.
Routine NextFrames(Trace* t, int n) {
  t->Mark();
  for (int i = 0; i < n; ++i) {
    co_await NextFrame();
    t->Mark();
  }
  t->done = true;
}
// Marks both before and after the wait, so times[1] is the moment of resuming. WaitRealSeconds
// marks only after its wait, so there it is times[0].
Routine WaitSeconds(Trace* t, float s) {
  t->Mark();
  co_await Seconds(s);
  t->Mark();
  t->done = true;
}
Routine WaitRealSeconds(Trace* t, float s) {
  co_await RealSeconds(s);
  t->Mark();
  t->done = true;
}
Routine Child(Trace* t) {
  t->Mark();
  co_await NextFrame();
  t->Mark();
  co_await NextFrame();
  t->Mark();
}
// Leaves done alone, as Child does: only Parent, the outermost caller, reports the end of the
// whole chain.
Routine GrandChild(Trace* t) {
  co_await Child(t);
  co_await Seconds(0.1f);
  t->Mark();
}
Routine Parent(Trace* t) {
  co_await GrandChild(t);
  co_await Child(t);  // a second nested run
  t->done = true;
}
Routine Throws(Trace* t) {
  co_await NextFrame();
  t->Mark();
  throw std::runtime_error("routine failure");
}
Routine ThrowsNested(Trace* t) {
  co_await Throws(t);
  t->done = true;  // never reached
}
// Has no end of its own, so it runs until something stops it. Its first mark comes a frame after
// the start, which makes frames.size() the number of frames it was resumed in.
Routine Forever(Trace* t) {
  for (;;) {
    co_await NextFrame();
    t->Mark();
  }
}
}  // namespace

TEST(Routine, RunsToItsFirstWaitAtOnceThenEachNextFrame) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  w.Frames(2);
  Trace t;
  p->StartRoutine(NextFrames(&t, 3));
  // The mark for frame 2 exists before another frame is stepped, because StartRoutine itself runs
  // the code ahead of the first wait.
  EXPECT_EQ(t.frames, (std::vector<int>{2}));
  w.Frames(5);
  EXPECT_EQ(t.frames, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_TRUE(t.done);
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
}

TEST(Routine, SecondsWaitScaledGameTimeAndRealSecondsDoNot) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  Trace game, real, zero;
  p->StartRoutine(WaitSeconds(&game, 0.5f));
  p->StartRoutine(WaitRealSeconds(&real, 0.5f));
  p->StartRoutine(WaitSeconds(&zero, 0.0f));
  // This one frame at normal scale puts game time at 1/60 s. The freeze that follows holds it
  // there, and that is the value real.times[0] is compared with.
  w.Frame();
  EXPECT_TRUE(zero.done);  // a zero wait still waits for the next frame
  EXPECT_EQ(zero.frames, (std::vector<int>{0, 1}));
  Time::SetTimeScale(0);
  w.Seconds(1.0f);
  EXPECT_FALSE(game.done);  // frozen
  EXPECT_TRUE(real.done);
  EXPECT_NEAR(real.times[0], 1.0 / 60.0, 1e-6);  // real time went on, game time did not
  // Game time needs about 29 more frames to get from 1/60 s to 0.5 s. The limit of 200 frames
  // keeps a wait that never ends from hanging the test, and the assertion after the loop reports
  // it.
  Time::SetTimeScale(1);
  while (!game.done && Time::frameCount() < 200) w.Frame();
  ASSERT_TRUE(game.done);
  EXPECT_GE(game.times[1], 0.5 - 1e-6);
  // The wait may overshoot by less than one frame, since a routine can resume only when a frame is
  // stepped.
  EXPECT_LT(game.times[1], 0.5 + 1.0 / 60.0);
}

TEST(Routine, EndOfFrameResumesTheSameFrameAfterLateUpdate) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  std::vector<std::string> seen;
  // The captures live in the lambda object and not in the coroutine, so the lambda has to stay
  // alive until the routine has finished. The same holds for the other lambda routines here.
  auto eof = [&]() -> Routine {
    co_await EndOfFrame();
    seen.push_back("eof " + std::to_string(p->lateUpdates) + " at " + std::to_string(Time::frameCount()));
  };
  p->onUpdate = [&](CoreProbe& self) {
    // Started from the second Update, when that frame's LateUpdate has not run yet. The text "eof
    // 2" therefore proves that the routine resumed after it; any earlier it would read 1.
    if (self.updates == 2) self.StartRoutine(eof());
  };
  w.Frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"eof 2 at 2"}));
}

TEST(Routine, UntilResumesTheFrameThePredicateHolds) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  bool open = false;
  int resumedAt = -1;
  auto gate = [&]() -> Routine {
    co_await Until([&] { return open; });
    resumedAt = Time::frameCount();
  };
  p->StartRoutine(gate());
  w.Frames(3);
  EXPECT_EQ(resumedAt, -1);
  // Opened between frames 3 and 4, so the check made during frame 4 is the first to see it.
  open = true;
  w.Frame();
  EXPECT_EQ(resumedAt, 4);
  // Already true: no wait at all.
  int immediate = -1;
  auto already = [&]() -> Routine {
    co_await Until([] { return true; });
    immediate = Time::frameCount();
  };
  p->StartRoutine(already());
  // No frame is stepped after StartRoutine, so the routine must have passed its wait inside that
  // call.
  EXPECT_EQ(immediate, 4);
}

TEST(Routine, NestedRoutinesRunInsideTheirCaller) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  Trace t;
  p->StartRoutine(Parent(&t));
  // Twelve frames reach past the last expected mark at frame 10. Frame 8 is marked twice because
  // GrandChild ends there and Parent enters the second Child at once, without a frame in between.
  w.Frames(12);
  ASSERT_TRUE(t.done);
  // Child: 0, 1, 2; GrandChild after 0.1 s (frame 8: 8/60 >= 2/60 + 0.1); Child again: 8, 9, 10.
  EXPECT_EQ(t.frames, (std::vector<int>{0, 1, 2, 8, 8, 9, 10}));
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
}

TEST(Routine, StoppedByHandleByStopAllByDeactivationAndByDestruction) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  auto* p = go->AddComponent<CoreProbe>();
  Trace a, b, c;
  RoutineHandle ha = p->StartRoutine(Forever(&a));
  p->StartRoutine(Forever(&b));
  EXPECT_TRUE(ha);
  w.Frame();
  p->StopRoutine(ha);
  w.Frame();
  // The first routine was resumed in frame 1 only, and the second in frames 1 and 2, so stopping
  // by handle leaves the other routines of the component running.
  EXPECT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(b.frames.size(), 2u);
  p->StopAllRoutines();
  w.Frame();
  EXPECT_EQ(b.frames.size(), 2u);

  p->StartRoutine(Forever(&c));
  p->SetEnabled(false);  // disabling the component alone does not stop it
  w.Frame();
  EXPECT_EQ(c.frames.size(), 1u);
  // Deactivating the object drops the routine for good. Its count stays at the single mark made
  // while only the component was disabled.
  go->SetActive(false);
  go->SetActive(true);  // nor does it come back
  w.Frames(2);
  EXPECT_EQ(c.frames.size(), 1u);
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);

  p->SetEnabled(true);
  Trace d;
  p->StartRoutine(Forever(&d));
  // Destroyed before any frame could resume the routine, so its Trace must stay empty.
  Object::DestroyImmediate(p);
  w.Frames(2);
  EXPECT_TRUE(d.frames.empty());
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
  w.engine().StopRoutine({});  // no routine: nothing
}

TEST(Routine, CannotStartOnAnInactiveObject) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("sleeper");
  auto* p = go->AddComponent<CoreProbe>();
  go->SetActive(false);
  Trace t;
  // The refused start returns a handle that tests false. The empty Trace also shows that calling
  // NextFrames runs none of its body, or the first mark would be there.
  RoutineHandle h = p->StartRoutine(NextFrames(&t, 1));
  EXPECT_FALSE(h);
  EXPECT_TRUE(t.frames.empty());
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Routine couldn't be started because the game object \"sleeper\" is inactive"));
}

TEST(Routine, ThatStopsItselfOrDestroysItsOwnerEndsCleanly) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  int after = 0;
  // Stops itself from inside its own body. The counter after would rise only if the routine were
  // resumed from the wait that follows the stop.
  auto selfStop = [&](CoreProbe* owner) -> Routine {
    co_await NextFrame();
    owner->StopAllRoutines();
    co_await NextFrame();
    ++after;
  };
  p->StartRoutine(selfStop(p));
  w.Frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);

  // Held as a Ref because it tests false once the object is destroyed, which a raw pointer could
  // not show.
  Ref<GameObject> victim = w.Object("victim");
  auto* q = victim->AddComponent<CoreProbe>();
  auto destroyOwner = [&](CoreProbe* owner) -> Routine {
    co_await NextFrame();
    Object::DestroyImmediate(owner->gameObject());
    co_await NextFrame();
    ++after;
  };
  q->StartRoutine(destroyOwner(q));
  w.Frames(3);
  EXPECT_FALSE(victim);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
}

TEST(Routine, ExceptionsAreLoggedNotPropagated) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  Trace t, nested;
  p->StartRoutine(Throws(&t));
  p->StartRoutine(ThrowsNested(&nested));
  bool predicateThrown = false;
  // The predicate is false in frames 1 and 2 and throws in frame 3, so the exception comes from a
  // later check and not from the first one at the wait.
  auto badPredicate = [&]() -> Routine {
    co_await NextFrame();
    co_await Until([&]() -> bool {
      if (Time::frameCount() < 3) return false;
      predicateThrown = true;
      throw std::logic_error("predicate failure");
    });
  };
  p->StartRoutine(badPredicate());
  EXPECT_NO_THROW(w.Frames(4));
  EXPECT_EQ(t.frames.size(), 1u);
  EXPECT_FALSE(nested.done);
  EXPECT_TRUE(predicateThrown);
  // One message comes from Throws started directly and one from ThrowsNested. An exception that
  // passes through a caller is logged once for the whole chain.
  EXPECT_EQ(w.log().Count(LogLevel::Error, "Routine stopped by an exception: routine failure"), 2);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Routine stopped by an exception: predicate failure"));
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
  // The owner was updated in all four frames, so a failing routine does not take its component
  // down.
  EXPECT_EQ(p->updates, 4);
}

TEST(Routine, ManyRoutinesStartedAndStoppedWhileRunning) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  // Sized before any routine starts, because each one keeps a pointer to its element and a growing
  // vector would move them.
  std::vector<Trace> traces(50);
  std::vector<RoutineHandle> handles;
  // A routine that starts others and stops some of them as it goes.
  auto conductor = [&]() -> Routine {
    // Step i runs in frame i, so the last start is in frame 49 and the conductor itself ends in
    // frame 50. After 60 frames it no longer adds to the running count.
    for (int i = 0; i < 50; ++i) {
      handles.push_back(p->StartRoutine(Forever(&traces[static_cast<size_t>(i)])));
      // Stops the routine started one step earlier, at i = 3, 6, … 48, which makes 16 stops and
      // leaves 34 routines running.
      if (i % 3 == 0 && i > 0) p->StopRoutine(handles[static_cast<size_t>(i - 1)]);
      co_await NextFrame();
    }
  };
  p->StartRoutine(conductor());
  w.Frames(60);
  int running = w.engine().runningRoutineCount();
  EXPECT_EQ(running, 50 - 16);  // stopped: 2, 5, 8, … 47
  p->StopAllRoutines();
  w.Frame();
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
}
