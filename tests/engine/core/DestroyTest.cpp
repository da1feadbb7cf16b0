/*
 * Pins down when a destroyed object really goes and which callbacks it gets on the way. Each test
 * builds a fresh TestWorld, asks for destruction at some awkward moment and then looks at Ref
 * handles, which turn false once their target is gone. Many also compare the journal into which
 * the probes write their callbacks; it is emptied by TakeJournal, so a call before the act drops
 * the lines of the set-up.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CoreProbe;
using coretest::TakeJournal;
using Lines = std::vector<std::string>;

namespace {
// A data asset: destroying it is refused.
class CoreDataAsset : public Object {
  ATELIER_OBJECT(CoreDataAsset, Object)
};
}  // namespace
ATELIER_REFLECT(CoreDataAsset) {}

TEST(Destroy, TakesEffectAtTheEndOfTheFrameWithTheSubtree) {
  atelier::test::TestWorld w;
  GameObject* parent = w.Object("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  parent->AddComponent<CoreProbe>();
  Ref<CoreProbe> childProbe = child->AddComponent<CoreProbe>();
  Ref<GameObject> parentRef = parent, childRef = child;
  w.Frame();
  TakeJournal();

  Object::Destroy(parent);
  // Until the frame ends the object is only marked: the handle still holds and no callback has
  // run.
  EXPECT_TRUE(parentRef);
  EXPECT_TRUE(parent->IsDestroyPending());
  EXPECT_TRUE(TakeJournal().empty());
  w.Frame();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childProbe);
  EXPECT_TRUE(childProbe == nullptr);
  // The whole subtree is disabled, parent first, before the first OnDestroy runs, so an OnDestroy
  // finds its relatives disabled but not yet gone.
  EXPECT_EQ(TakeJournal(), (Lines{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}));
  EXPECT_EQ(w.scene()->rootCount(), 0);
  EXPECT_EQ(FindObjectOfType<CoreProbe>(), nullptr);
}

TEST(Destroy, AfterADelayOfGameTime) {
  atelier::test::TestWorld w;
  Ref<GameObject> go = w.Object("a");
  Object::Destroy(go.get(), 0.5f);
  EXPECT_FALSE(go->IsDestroyPending());
  w.Seconds(0.45f);
  EXPECT_TRUE(go);
  Time::SetTimeScale(0);
  w.Seconds(1.0f);
  EXPECT_TRUE(go);  // frozen game time
  Time::SetTimeScale(1);
  // The delay counts scaled time: 0.45 s had passed, the second at scale 0 added nothing, and this
  // 0.1 s makes 0.55 s, past the 0.5 s asked for.
  w.Seconds(0.1f);
  EXPECT_FALSE(go);
}

TEST(Destroy, ImmediateIsAtOnce) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  auto* p = go->AddComponent<CoreProbe>();
  Ref<CoreProbe> ref = p;
  TakeJournal();
  Object::DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_EQ(TakeJournal(), (Lines{"a:OnDisable", "a:OnDestroy"}));
  // The handle's target is gone, so get() gives null here.
  Object::DestroyImmediate(ref.get());  // null: nothing
  w.Frame();
}

TEST(Destroy, DuringTheUpdateOfOthers) {
  atelier::test::TestWorld w;
  auto* killer = w.Object("killer")->AddComponent<CoreProbe>();
  auto* victimNow = w.Object("now")->AddComponent<CoreProbe>();
  auto* victimLater = w.Object("later")->AddComponent<CoreProbe>();
  Ref<CoreProbe> nowRef = victimNow, laterRef = victimLater;
  // The counts are copied out by the OnDestroy hooks because the probes cannot be read once they
  // are gone; -1 would mean that a hook did not run.
  int nowUpdates = -1, laterUpdates = -1;
  victimNow->onDestroy = [&](CoreProbe& p) { nowUpdates = p.updates; };
  victimLater->onDestroy = [&](CoreProbe& p) { laterUpdates = p.updates; };
  w.Frame();
  killer->onUpdate = [&](CoreProbe& self) {
    self.onUpdate = nullptr;
    Object::DestroyImmediate(nowRef->gameObject());
    Object::Destroy(laterRef->gameObject());
    EXPECT_FALSE(nowRef);
    EXPECT_TRUE(laterRef);
  };
  w.Frame();
  EXPECT_FALSE(nowRef);
  EXPECT_FALSE(laterRef);
  // The deferred one still had this frame's Update; the immediate one did not.
  EXPECT_EQ(nowUpdates, 1);
  // Each probe updates once in the first frame. In the second the killer runs ahead of both
  // victims, so "now" goes before its turn and stays at 1 while "later" still gets its turn and
  // reaches 2.
  EXPECT_EQ(laterUpdates, 2);
  EXPECT_EQ(killer->updates, 2);
}

TEST(Destroy, AComponentAloneLeavesItsObject) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  auto* p = go->AddComponent<CoreProbe>();
  TakeJournal();
  Object::Destroy(p);
  // A deferred request leaves the component attached and findable until the frame ends.
  EXPECT_EQ(go->GetComponent<CoreProbe>(), p);
  w.Frame();
  EXPECT_EQ(go->GetComponent<CoreProbe>(), nullptr);
  // The one component left is the object's Transform.
  EXPECT_EQ(go->components().size(), 1u);
  EXPECT_EQ(TakeJournal(), (Lines{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_TRUE(IsAlive(go));
}

TEST(Destroy, TransformsAndDataAssetsAreRefusedAtOnce) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  Object::Destroy(go->transform());
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Cannot destroy the Transform of \"a\": destroy the GameObject instead"));
  // The refusal comes at the call itself, not at the end of the frame, so no pending mark is left
  // for the next frame to act on.
  EXPECT_FALSE(go->transform()->IsDestroyPending());
  w.Frame();
  EXPECT_TRUE(IsAlive(go->transform()));
  // This asset lives on the stack and belongs to the test, so the engine must refuse it rather
  // than free it.
  CoreDataAsset asset;
  asset.SetName("palette");
  Object::DestroyImmediate(&asset);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "\"palette\" is a data asset"));
  EXPECT_TRUE(IsAlive(&asset));
}

TEST(Destroy, NeverAwokenComponentsGetNoOnDestroy) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  // Deactivated before the probe is added, so the probe's Awake does not run; an OnDestroy would
  // then have no Awake to match.
  go->SetActive(false);
  go->AddComponent<CoreProbe>();
  TakeJournal();
  Object::DestroyImmediate(go);
  EXPECT_TRUE(TakeJournal().empty());
}

TEST(Destroy, TwiceCallsOnDestroyOnce) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  go->AddComponent<CoreProbe>();
  TakeJournal();
  Object::Destroy(go);
  Object::Destroy(go);
  // Three requests for one object: the first two fall in the same frame, and the delayed one comes
  // due at 0.2 s, inside the 0.5 s run below, when the object is already gone.
  Object::Destroy(go, 0.2f);
  w.Seconds(0.5f);
  EXPECT_EQ(TakeJournal(), (Lines{"a:OnDisable", "a:OnDestroy"}));
}

TEST(Destroy, OnDestroyMayDestroyOthersBothWays) {
  atelier::test::TestWorld w;
  auto* a = w.Object("a")->AddComponent<CoreProbe>();
  Ref<GameObject> b = w.Object("b");
  Ref<GameObject> c = w.Object("c");
  a->onDestroy = [&](CoreProbe&) {
    Object::DestroyImmediate(b.get());
    Object::Destroy(c.get());  // asked for during the end-of-frame destruction: same frame
  };
  Object::Destroy(a->gameObject());
  w.Frame();
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
}

TEST(Destroy, ReentrantDestructionIsIgnored) {
  atelier::test::TestWorld w;
  GameObject* parent = w.Object("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  auto* pp = parent->AddComponent<CoreProbe>();
  auto* cp = child->AddComponent<CoreProbe>();
  Ref<GameObject> childRef = child;
  // Destruction is asked for again from inside itself, for the object, its child and the
  // component. The journal below must still show each callback once and in the usual order, so the
  // nested calls may neither repeat nor reorder anything.
  pp->onDisable = [&](CoreProbe& self) {
    Object::DestroyImmediate(self.gameObject());  // already going
    Object::DestroyImmediate(childRef.get());     // goes with it
    Object::DestroyImmediate(&self);
  };
  cp->onDestroy = [&](CoreProbe& self) {
    Object::DestroyImmediate(self.gameObject());
    self.transform()->SetParent(nullptr);  // refused: it is being destroyed
  };
  TakeJournal();
  Object::DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(TakeJournal(), (Lines{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "cannot be moved while it or its new parent is being destroyed"));
  EXPECT_EQ(w.scene()->rootCount(), 0);
}

TEST(Destroy, RoutinesAndCallsStartedWhileGoingDoNotOutliveTheComponent) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  auto* p = go->AddComponent<CoreProbe>();
  auto* q = go->AddComponent<coretest::CoreOtherProbe>();
  int resumed = 0;
  // A coroutine lambda reaches its captures through the closure object, so fade is a named local
  // that outlives the frames run below.
  auto fade = [&resumed]() -> Routine {
    co_await NextFrame();
    ++resumed;
  };
  // The two probes cover two ways of going: p goes with its whole object, q is destroyed alone
  // while the object stays.
  p->onDisable = [&](CoreProbe& self) {
    self.StartRoutine(fade());
    self.Invoke("Ping", 0.0f);
  };
  // A component destroyed alone: its OnDisable / OnDestroy may start things, they stop with it.
  q->onDestroy = [&](CoreProbe& self) {
    self.StartRoutine(fade());
    self.InvokeRepeating("Ping", 0.0f, 0.1f);
  };
  Object::DestroyImmediate(q);
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
  EXPECT_EQ(w.engine().pendingInvokeCount(), 0);
  Object::DestroyImmediate(go);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Routine couldn't be started because the game object \"a\" is inactive"));
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
  EXPECT_EQ(w.engine().pendingInvokeCount(), 0);
  // A surviving routine would get past NextFrame within these frames and raise resumed above 0.
  w.Frames(3);
  EXPECT_EQ(resumed, 0);
}

TEST(Destroy, ObjectsAddedToADyingObjectGoWithIt) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  auto* p = go->AddComponent<CoreProbe>();
  Component* added = nullptr;
  // added starts as null, which is also the expected result, so ran is what proves that the hook
  // was reached.
  bool ran = false;
  Ref<GameObject> lateChild;
  p->onDestroy = [&](CoreProbe& self) {
    ran = true;
    added = self.gameObject()->AddComponent<coretest::CoreOtherProbe>();
    // Unlike a component on the dying object, a child under it can still be created and given a
    // probe, but it must be gone when the outer call returns.
    lateChild = GameObject::Create("late", self.transform());
    lateChild->AddComponent<CoreProbe>();
  };
  Object::DestroyImmediate(go);
  EXPECT_TRUE(ran);
  EXPECT_EQ(added, nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "AddComponent: \"a\" is being destroyed"));
  EXPECT_FALSE(lateChild);
  w.Frames(2);  // nothing of it is updated any more
  EXPECT_EQ(FindObjectOfType<CoreProbe>(true), nullptr);
}

TEST(Destroy, AskedForInAwakeTheComponentNeverStarts) {
  atelier::test::TestWorld w;
  // The hook has to be set before AddComponent, which runs Awake at once.
  CoreProbe::nextAwake = [](CoreProbe& self) { Object::Destroy(self.gameObject()); };
  auto* p = w.Object("dup")->AddComponent<CoreProbe>();
  Ref<CoreProbe> ref = p;
  TakeJournal();
  w.Frame();
  EXPECT_FALSE(ref);
  // Awake and OnEnable were dropped with the set-up lines; what follows goes straight to
  // OnDisable, with no Start between.
  EXPECT_EQ(TakeJournal(), (Lines{"dup:OnDisable", "dup:OnDestroy"}));
}

TEST(Destroy, AskedForByAnEndOfFrameActionGoesBeforeTheNextFrame) {
  atelier::test::TestWorld w;
  Ref<CoreProbe> dup;
  auto* host = w.Object("host")->AddComponent<CoreProbe>();
  host->onUpdate = [&](CoreProbe& self) {
    self.onUpdate = nullptr;
    // As a scene load does: objects made at the end of the frame, one of them a duplicate.
    w.engine().AtEndOfFrame([&] {
      CoreProbe::nextAwake = [](CoreProbe& p) { Object::Destroy(p.gameObject()); };
      dup = w.Object("dup")->AddComponent<CoreProbe>();
    });
  };
  w.Frame();
  // Already gone after the frame that made it, although it was created by an action at that
  // frame's end. The second frame checks that nothing more is called on it.
  EXPECT_FALSE(dup);
  w.Frame();
  EXPECT_TRUE(coretest::JournalOf("dup") == (Lines{"dup:Awake", "dup:OnEnable", "dup:OnDisable", "dup:OnDestroy"}));
}
