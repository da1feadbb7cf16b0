/*
 * Checks delayed and repeating calls by name against a simulated clock. A test builds a TestWorld,
 * adds probe components, schedules operations through Invoke or InvokeRepeating, then advances
 * frames and reads the probe's counters, the journal or the log. Nothing fires while scheduling,
 * so a test has to step the world before it looks at results. The later cases cover destruction, a
 * zero time scale, throwing operations and calls that change the pending list while it runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CoreOtherProbe;
using coretest::CoreProbe;
using coretest::JournalOf;
using coretest::TakeJournal;
using Lines = std::vector<std::string>;

TEST(Invoke, CallsTheNamedOperationAfterTheDelay) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  p->Invoke("Ping", 0.25f);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  EXPECT_TRUE(p->IsInvoking());
  EXPECT_FALSE(p->IsInvoking("Tick"));
  float at = -1;
  w.Seconds(0.2f);
  EXPECT_EQ(p->pings, 0);
  // The frame cap ends the loop if Ping never fires, so a failure shows up in the checks below and
  // not as a hang.
  while (p->pings == 0 && Time::frameCount() < 100) {
    w.Frame();
    at = Time::time();
  }
  EXPECT_EQ(p->pings, 1);
  // The lower bound allows for rounding in the summed frame times; the upper one demands the first
  // frame at or past the due time, less than 1/60 s late.
  EXPECT_GE(at, 0.25f - 1e-5f);
  EXPECT_LT(at, 0.25f + 1.0f / 60.0f);
  EXPECT_FALSE(p->IsInvoking("Ping"));
  w.Seconds(1.0f);
  EXPECT_EQ(p->pings, 1);
}

TEST(Invoke, RepeatingUntilCancelled) {
  atelier::test::TestWorld w(0.05f);
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  p->InvokeRepeating("Tick", 0.1f, 0.25f);
  w.Seconds(1.0f);  // 0.1, 0.35, 0.6, 0.85
  // The fifth call would be due at 1.1, outside the simulated second.
  EXPECT_EQ(p->ticks, 4);
  EXPECT_TRUE(p->IsInvoking("Tick"));
  p->CancelInvoke("Tick");
  EXPECT_FALSE(p->IsInvoking("Tick"));
  w.Seconds(1.0f);
  EXPECT_EQ(p->ticks, 4);
}

TEST(Invoke, CancelAllAndByName) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  auto* q = w.Object("b")->AddComponent<CoreProbe>();
  p->Invoke("Ping", 0.1f);
  p->InvokeRepeating("Tick", 0.1f, 0.1f);
  q->Invoke("Ping", 0.1f);
  p->CancelInvoke("Ping");
  EXPECT_TRUE(p->IsInvoking());
  EXPECT_FALSE(p->IsInvoking("Ping"));
  p->CancelInvoke();
  EXPECT_FALSE(p->IsInvoking());
  EXPECT_TRUE(q->IsInvoking("Ping"));  // another component's calls stay
  w.Seconds(0.5f);
  // Both counters only go up, so a sum of zero proves that neither operation ran.
  EXPECT_EQ(p->pings + p->ticks, 0);
  EXPECT_EQ(q->pings, 1);
}

TEST(Invoke, DueCallsRunInDueOrder) {
  // One 0.3 s frame passes both due times, 0.2 and 0.25. Tick is scheduled first but due last, so
  // the expected order can only come from the due times.
  atelier::test::TestWorld w(0.3f);
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  // Drops the Awake and OnEnable lines that AddComponent has just written, which is why the
  // expected list begins with Start.
  TakeJournal();
  p->Invoke("Tick", 0.25f);
  p->Invoke("Ping", 0.2f);
  w.Frame();
  EXPECT_EQ(JournalOf("a"), (Lines{"a:Start", "a:Ping", "a:Tick"}));
}

TEST(Invoke, UnknownOperationsAndBadRatesAreRefused) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  p->Invoke("Missing", 0.1f);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Invoke: \"CoreProbe\" has no operation named \"Missing\""));
  p->InvokeRepeating("Ping", 0.1f, 0.0f);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "InvokeRepeating: the repeat rate of \"Ping\" must be above 0"));
  EXPECT_FALSE(p->IsInvoking());
}

TEST(Invoke, OperationsOfTheBaseTypeWorkOnDerivedTypes) {
  atelier::test::TestWorld w;
  // CoreOtherProbe registers no operations of its own, so Ping has to be found through CoreProbe.
  auto* p = w.Object("a")->AddComponent<CoreOtherProbe>();
  p->Invoke("Ping", 0.0f);
  w.Frame();
  EXPECT_EQ(p->pings, 1);
}

TEST(Invoke, DestructionCancelsDeactivationDoesNot) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  auto* p = go->AddComponent<CoreProbe>();
  p->InvokeRepeating("Tick", 0.0f, 0.1f);
  go->SetActive(false);
  w.Seconds(0.35f);
  // Calls fall due at 0, 0.1, 0.2 and 0.3; asking for three leaves room for rounding at the last
  // one.
  EXPECT_GE(p->ticks, 3);
  auto* q = w.Object("b")->AddComponent<CoreProbe>();
  q->InvokeRepeating("Tick", 0.0f, 0.1f);
  Object::Destroy(q);
  w.Seconds(0.5f);
  EXPECT_EQ(w.engine().pendingInvokeCount(), 1);  // only p's
}

TEST(Invoke, FrozenWithTheTimeScale) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  p->Invoke("Ping", 0.1f);
  Time::SetTimeScale(0);
  w.Seconds(1.0f);
  EXPECT_EQ(p->pings, 0);
  Time::SetTimeScale(1);
  w.Seconds(0.2f);
  EXPECT_EQ(p->pings, 1);
}

TEST(Invoke, AnOperationThatThrowsIsLoggedAndKeepsRepeating) {
  atelier::test::TestWorld w(0.1f);
  auto* p = w.Object("bomb")->AddComponent<CoreProbe>();
  p->InvokeRepeating("Explode", 0.0f, 0.1f);
  p->Invoke("Ping", 0.0f);
  w.Frames(3);
  // With no initial delay and a period equal to the 0.1 s frame, Explode runs once in each of the
  // three frames. The throw neither ends the repetition nor holds back Ping.
  EXPECT_EQ(w.log().Count(LogLevel::Error, "Exception in Invoke of CoreProbe on \"bomb\": boom"), 3);
  EXPECT_EQ(p->pings, 1);
  EXPECT_TRUE(p->IsInvoking("Explode"));
}

TEST(Invoke, ACallMayScheduleAndCancelOthers) {
  atelier::test::TestWorld w;
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  auto* q = w.Object("b")->AddComponent<CoreProbe>();
  // Many pending calls so the list grows while one runs.
  for (int i = 0; i < 40; ++i) q->Invoke("Tick", 10.0f + static_cast<float>(i));
  // The called operation schedules more (the list grows while it is walked) and cancels others.
  p->onPing = [&](CoreProbe& self) {
    // Zero-delay calls added from inside a running call must still fire within the three frames,
    // giving 40 ticks. Cancelling q removes its 40 waiting calls, so nothing is left pending.
    for (int i = 0; i < 40; ++i) self.Invoke("Tick", 0.0f);
    q->CancelInvoke();
  };
  p->Invoke("Ping", 0.0f);
  w.Frames(3);
  EXPECT_EQ(p->ticks, 40);
  EXPECT_EQ(q->ticks, 0);
  EXPECT_EQ(w.engine().pendingInvokeCount(), 0);
}
