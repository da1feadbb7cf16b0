/*
 * Records the order of the stages inside one engine frame: a module, a probe and two coroutines
 * write to one shared journal, which is compared as a whole. The other tests cover actions queued
 * for the end of a frame, which may queue more and may throw.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CoreProbe;
using coretest::Journal;
using coretest::TakeJournal;
using Lines = std::vector<std::string>;

namespace {
// Writes each phase the engine gives the modules to the journal.
class PhaseJournal : public EngineModule {
 public:
  // The phase's number is the index into names, so the list must keep the order of FramePhase and
  // grow with it; otherwise a phase gets the wrong name or reads past the end.
  void OnPhase(FramePhase phase) override {
    static const char* names[] = {"Input", "Physics", "Tweens", "Animators", "Layout", "Render", "EndOfFrame"};
    Journal().push_back(std::string("phase:") + names[static_cast<int>(phase)]);
  }
};

// Runs until it is stopped from outside and uses p after each wait, so the probe must live as long
// as the routine. One turn of the loop gives two notes in a frame, one after Update and one after
// Render.
Routine Waits(CoreProbe* p) {
  for (;;) {
    co_await NextFrame();
    p->Note("NextFrame");
    co_await EndOfFrame();
    p->Note("EndOfFrame");
  }
}
// Even a wait of zero seconds hands control back, so the loop notes once in the recorded frame
// instead of spinning.
Routine WaitsSeconds(CoreProbe* p) {
  for (;;) {
    co_await Seconds(0.0f);
    p->Note("Seconds");
  }
}
}  // namespace

TEST(FrameOrder, OneFrameRunsEveryStageInOrder) {
  atelier::test::TestWorld w;
  // With this step the recorded frame holds exactly one FixedUpdate.
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  w.engine().Module<PhaseJournal>();
  auto* p = w.Object("p")->AddComponent<CoreProbe>();
  p->journalUpdates = true;
  w.Frame();  // Start and the first waits
  p->StartRoutine(Waits(p));
  p->StartRoutine(WaitsSeconds(p));
  p->InvokeRepeating("Ping", 0.0f, 1.0f / 60.0f);
  auto* doomed = w.Object("doomed")->AddComponent<CoreProbe>();
  // Lets the routines, the repeating call and the doomed probe settle, so that the frame recorded
  // next shows only regular work.
  w.Frame();
  p->onLateUpdate = [&](CoreProbe& self) {
    self.onLateUpdate = nullptr;
    Object::Destroy(doomed->gameObject());
    w.engine().AtEndOfFrame([] { Journal().push_back("end-of-frame action"); });
  };
  TakeJournal();
  w.Frame();
  // Both requests were made in LateUpdate, yet the pending destruction comes before the queued
  // action, and both come after the EndOfFrame phase.
  EXPECT_EQ(TakeJournal(), (Lines{
                               "phase:Input",
                               "p:FixedUpdate",
                               "phase:Physics",
                               "p:Update",
                               "p:NextFrame",
                               "p:Seconds",
                               "p:Ping",
                               "phase:Tweens",
                               "phase:Animators",
                               "p:LateUpdate",
                               "phase:Layout",
                               "phase:Render",
                               "p:EndOfFrame",
                               "phase:EndOfFrame",
                               "doomed:OnDisable",
                               "doomed:OnDestroy",
                               "end-of-frame action",
                           }));
}

TEST(FrameOrder, EndOfFrameActionsMayAskForMore) {
  atelier::test::TestWorld w;
  Lines order;
  w.Object("a")->AddComponent<CoreProbe>()->onUpdate = [&](CoreProbe& self) {
    self.onUpdate = nullptr;
    w.engine().AtEndOfFrame([&] {
      order.push_back("first");
      // Asked for while the actions run: after them, not nested inside this one.
      w.engine().AtEndOfFrame([&] { order.push_back("follow-up"); });
      order.push_back("first done");
    });
  };
  // The follow-up runs within this same frame too, not in the next one.
  w.Frame();
  EXPECT_EQ(order, (Lines{"first", "first done", "follow-up"}));
  // Outside a frame an action runs at once.
  w.engine().AtEndOfFrame([&] { order.push_back("now"); });
  EXPECT_EQ(order.back(), "now");
}

TEST(FrameOrder, AnActionThatThrowsIsLogged) {
  atelier::test::TestWorld w;
  bool second = false;
  w.Object("a")->AddComponent<CoreProbe>()->onUpdate = [&](CoreProbe& self) {
    self.onUpdate = nullptr;
    // The throwing action is queued first, so second turning true proves that the rest of the
    // queue still runs.
    w.engine().AtEndOfFrame([] { throw std::runtime_error("bad scene"); });
    w.engine().AtEndOfFrame([&] { second = true; });
  };
  w.Frame();
  EXPECT_TRUE(second);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Exception in an end-of-frame action: bad scene"));
}
