/*
 * Checks when components and objects get their callbacks: creation, enabling, activation through
 * the hierarchy, reparenting, destruction, quitting and exceptions. The early tests use a local
 * Recorder that appends to g_calls, while the later ones use CoreProbe and its shared journal.
 * Both logs outlive a single test, so a test empties the log before the part it compares.
 * TakeJournal also clears as it reads, which lets a test check one step at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Shared by the Recorder instances and not tied to a world, so a test that compares it has to
// clear it first.
std::vector<std::string> g_calls;

// Writes its one-off callbacks to g_calls as "tag:callback". Update only counts, which keeps
// g_calls.back() on the latest lifecycle change however many frames have run.
class Recorder : public Component {
  ATELIER_OBJECT(Recorder, Component)
 public:
  std::string tag = "r";
  int pings = 0;
  void Awake() override { g_calls.push_back(tag + ":Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
  void Start() override { g_calls.push_back(tag + ":Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
  void Ping() { ++pings; }
  int updates = 0;
  // Reports progress through the caller's int, which must outlive the routine because it is
  // written again after each wait. Stage 1 is set before the first suspension, stage 2 after the
  // timed wait and stage 3 one frame later.
  Routine Wait(float s, int* stage) {
    *stage = 1;
    co_await Seconds(s);
    *stage = 2;
    co_await NextFrame();
    *stage = 3;
  }
};
}  // namespace

// Invoke looks operations up by their registered name, so Ping has to be listed here for the
// delayed call below to work.
ATELIER_REFLECT(Recorder) { b.Field("tag", &Recorder::tag).Method("Ping", &Recorder::Ping); }

TEST(Lifecycle, OrderOfCallbacks) {
  atelier::test::TestWorld w;
  g_calls.clear();
  GameObject* go = w.Object("a");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  w.Frame();
  EXPECT_EQ(r->updates, 1);
  // Start was not in the list right after AddComponent; it waits for the first frame, the same one
  // that brings the first Update.
  EXPECT_EQ(g_calls.back(), "r:Start");
  go->SetActive(false);
  EXPECT_EQ(g_calls.back(), "r:OnDisable");
  w.Frame();
  EXPECT_EQ(r->updates, 1);
  Ref<Recorder> ref(r);
  Object::Destroy(go);
  // Destroy is deferred: the reference stays valid until the next frame, where OnDestroy runs and
  // the reference turns false.
  EXPECT_TRUE(ref);
  w.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_calls.back(), "r:OnDestroy");
}

TEST(Lifecycle, RoutinesAndInvokes) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  auto* r = go->AddComponent<Recorder>();
  int stage = 0;
  r->StartRoutine(r->Wait(0.5f, &stage));
  // The routine has run to its first co_await by the time StartRoutine returns, with no frame
  // needed.
  EXPECT_EQ(stage, 1);
  r->Invoke("Ping", 0.25f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  // 0.3 s is past the 0.25 s call but short of the 0.5 s wait, so the ping arrives while the
  // routine is still at stage 1.
  w.Seconds(0.3f);
  EXPECT_EQ(r->pings, 1);
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_EQ(stage, 1);
  int frames = 0;
  // Steps single frames to catch the moment the wait ends; the limit of 100 prevents an endless
  // loop if it never does.
  while (stage == 1 && frames < 100) {
    w.Frame();
    ++frames;
  }
  EXPECT_EQ(stage, 2);
  EXPECT_NEAR(Time::time(), 0.5f, 1.0f / 60.0f + 1e-4f);
  w.Frame();
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(w.engine().runningRoutineCount(), 0);
}

TEST(Lifecycle, HierarchyAndWorldPose) {
  atelier::test::TestWorld w;
  GameObject* parent = w.Object("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  parent->transform()->SetPosition({1, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  child->transform()->SetLocalPosition({0, 0, 1});
  // The parent's 90 degree yaw turns the child's local (0, 0, 1) into (1, 0, 0), and adding the
  // parent's position (1, 0, 0) gives x = 2 and z = 0.
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  EXPECT_EQ(parent->transform()->Find("c"), child->transform());
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

// ---------------------------------------------------------------- with the journaling probe

#include <stdexcept>

#include "tests/engine/core/Probe.h"

using coretest::CoreProbe;
using coretest::JournalOf;
using coretest::TakeJournal;
using Lines = std::vector<std::string>;

TEST(Lifecycle, StartComesBeforeTheFirstUpdateAndFixedUpdate) {
  atelier::test::TestWorld w;
  Time::SetFixedDeltaTime(1.0f / 60.0f);  // one fixed step per frame
  // Clears lines left by earlier tests, and does so before AddComponent because Awake and OnEnable
  // are written during that call.
  TakeJournal();
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  p->journalUpdates = true;
  w.Frames(2);
  EXPECT_EQ(TakeJournal(), (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate",
                                  "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("a");
  CoreProbe* added = nullptr;
  auto* p = go->AddComponent<CoreProbe>();
  p->onUpdate = [&](CoreProbe& self) {
    // The hook runs on each Update, so the null check keeps it from adding another probe in the
    // second frame.
    if (!added) added = self.gameObject()->AddComponent<coretest::CoreOtherProbe>();
  };
  w.Frame();
  ASSERT_NE(added, nullptr);
  // Awake runs inside AddComponent even in the middle of an update, but Start and the first Update
  // wait for the following frame.
  EXPECT_TRUE(added->awoken());
  EXPECT_FALSE(added->started());
  EXPECT_EQ(added->updates, 0);
  w.Frame();
  EXPECT_TRUE(added->started());
  EXPECT_EQ(added->updates, 1);
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  atelier::test::TestWorld w;
  TakeJournal();
  auto* p = w.Object("a")->AddComponent<CoreProbe>();
  p->SetEnabled(false);
  w.Frames(3);
  EXPECT_EQ(p->updates + p->lateUpdates + p->fixedUpdates, 0);
  EXPECT_FALSE(p->started());
  EXPECT_FALSE(p->isActiveAndEnabled());
  // The component was enabled when added, so it gets Awake and OnEnable at once and OnDisable when
  // switched off. The three frames add nothing, not even Start.
  EXPECT_EQ(TakeJournal(), (Lines{"a:Awake", "a:OnEnable", "a:OnDisable"}));
  p->SetEnabled(true);
  // Enabling again repeats OnEnable but not Awake, and the postponed Start comes with the next
  // frame.
  EXPECT_EQ(TakeJournal(), (Lines{"a:OnEnable"}));
  w.Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"a:Start"}));
  EXPECT_EQ(p->updates, 1);
  p->SetEnabled(false);
  p->SetEnabled(false);  // no second OnDisable
  EXPECT_EQ(TakeJournal(), (Lines{"a:OnDisable"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectAwakesOnActivation) {
  atelier::test::TestWorld w;
  TakeJournal();
  GameObject* go = w.Object("a");
  go->SetActive(false);
  auto* p = go->AddComponent<CoreProbe>();
  w.Frames(2);
  EXPECT_FALSE(p->awoken());
  EXPECT_TRUE(TakeJournal().empty());
  go->SetActive(true);
  EXPECT_EQ(TakeJournal(), (Lines{"a:Awake", "a:OnEnable"}));
  w.Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"a:Start"}));
}

TEST(Lifecycle, ActivationFollowsTheHierarchy) {
  atelier::test::TestWorld w;
  GameObject* root = w.Object("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  GameObject* off = GameObject::Create("off", mid->transform());
  // Switched off before its probe is added, so that probe's Awake stays outstanding until the
  // final step of the test.
  off->SetActive(false);
  for (GameObject* go : {root, mid, leaf, off}) go->AddComponent<CoreProbe>();
  w.Frame();
  // Discards the setup lines so that the comparisons below see only the activation changes.
  TakeJournal();

  root->SetActive(false);
  // Pre-order; "off" was already inactive.
  EXPECT_EQ(TakeJournal(), (Lines{"root:OnDisable", "mid:OnDisable", "leaf:OnDisable"}));
  // Deactivating the root leaves the leaf's own flag alone; only its effective state in the
  // hierarchy changes.
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  int before = leaf->GetComponent<CoreProbe>()->updates;
  w.Frame();
  EXPECT_EQ(leaf->GetComponent<CoreProbe>()->updates, before);

  root->SetActive(true);
  EXPECT_EQ(TakeJournal(), (Lines{"root:OnEnable", "mid:OnEnable", "leaf:OnEnable"}));
  EXPECT_FALSE(off->activeInHierarchy());
  EXPECT_FALSE(off->GetComponent<CoreProbe>()->awoken());

  mid->SetActive(false);
  off->SetActive(true);  // still under an inactive parent
  EXPECT_FALSE(off->activeInHierarchy());
  // Only mid and leaf appear: setting off's own flag under an inactive parent triggers no callback
  // yet.
  EXPECT_EQ(TakeJournal(), (Lines{"mid:OnDisable", "leaf:OnDisable"}));
  mid->SetActive(true);
  // Reactivating mid reaches off for the first time with its own flag set, so off gets the overdue
  // Awake before OnEnable, while leaf gets OnEnable alone.
  EXPECT_EQ(TakeJournal(), (Lines{"mid:OnEnable", "leaf:OnEnable", "off:Awake", "off:OnEnable"}));
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
  atelier::test::TestWorld w;
  GameObject* shelf = w.Object("shelf");
  shelf->SetActive(false);
  GameObject* item = w.Object("item");
  item->AddComponent<CoreProbe>();
  TakeJournal();

  // Moving under an inactive parent acts like deactivation: OnDisable fires although the item's
  // own flag stays true.
  item->transform()->SetParent(shelf->transform());
  EXPECT_TRUE(item->activeSelf());
  EXPECT_FALSE(item->activeInHierarchy());
  EXPECT_EQ(TakeJournal(), (Lines{"item:OnDisable"}));

  item->transform()->SetParent(nullptr);
  EXPECT_TRUE(item->activeInHierarchy());
  EXPECT_EQ(TakeJournal(), (Lines{"item:OnEnable"}));
  // Detaching makes the item a root again in the world's scene.
  EXPECT_EQ(item->scene(), w.scene());

  // An object created under an inactive parent waits for it.
  GameObject* child = GameObject::Create("child", shelf->transform());
  auto* p = child->AddComponent<CoreProbe>();
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(p->awoken());
  // The move to an active parent is what wakes the child, since no SetActive call is made on it.
  child->transform()->SetParent(item->transform());
  EXPECT_EQ(TakeJournal(), (Lines{"child:Awake", "child:OnEnable"}));
}

TEST(Lifecycle, SceneBuiltWithAwakeningSuspendedSeesAllItsObjects) {
  atelier::test::TestWorld w;
  Engine& e = w.engine();
  TakeJournal();
  // Between suspend and resume, AddComponent does not run Awake. Resuming does not catch up
  // either, as the empty journal shows; AwakeTree has to be called for the roots.
  e.SuspendAwake();
  GameObject* first = w.Object("first");
  GameObject* second = w.Object("second");
  GameObject* hidden = GameObject::Create("hidden", second->transform());
  hidden->SetActive(false);
  auto* a = first->AddComponent<CoreProbe>();
  second->AddComponent<coretest::CoreOtherProbe>();
  hidden->AddComponent<CoreProbe>();
  e.ResumeAwake();
  EXPECT_TRUE(TakeJournal().empty());
  // Lookups during the first root's Awake find the objects of later roots.
  coretest::CoreOtherProbe* seen = nullptr;
  bool secondActive = false;
  // A member hook can still be set here because Awake has not run yet; normally it would already
  // have passed when AddComponent returned.
  a->onAwake = [&](CoreProbe&) {
    seen = FindObjectOfType<coretest::CoreOtherProbe>();
    secondActive = GameObject::Find("second") != nullptr;
  };
  for (GameObject* root : w.scene()->GetRootGameObjects()) e.AwakeTree(root);
  EXPECT_NE(seen, nullptr);
  EXPECT_TRUE(secondActive);
  // One root's tree finishes Awake and OnEnable before the next root begins. The hidden child is
  // skipped because it is inactive.
  EXPECT_EQ(TakeJournal(), (Lines{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable"}));
  EXPECT_FALSE(hidden->GetComponent<CoreProbe>()->awoken());
  w.Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"first:Start", "second:Start"}));
}

TEST(Lifecycle, ApplicationQuitReachesAwokenComponentsOnce) {
  atelier::test::TestWorld w;
  w.Object("a")->AddComponent<CoreProbe>();
  GameObject* sleeping = w.Object("sleeping");
  sleeping->SetActive(false);
  sleeping->AddComponent<CoreProbe>();
  TakeJournal();
  w.engine().ApplicationQuit();
  w.engine().ApplicationQuit();
  // The sleeping probe was never awoken and gets no quit callback, and the second ApplicationQuit
  // adds no line.
  EXPECT_EQ(TakeJournal(), (Lines{"a:OnApplicationQuit"}));
}

TEST(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  atelier::test::TestWorld w;
  auto* bad = w.Object("bad")->AddComponent<CoreProbe>();
  auto* good = w.Object("good")->AddComponent<CoreProbe>();
  bad->onUpdate = [](CoreProbe&) { throw std::runtime_error("broken"); };
  w.Frames(2);
  // The throw in the earlier object's Update must not cost the other object its Update or
  // LateUpdate in the same frame.
  EXPECT_EQ(good->updates, 2);
  EXPECT_EQ(good->lateUpdates, 2);
  EXPECT_EQ(w.log().Count(LogLevel::Error, "Exception in Update of CoreProbe on \"bad\": broken"), 2);
  auto* late = w.Object("late")->AddComponent<CoreProbe>();
  // An int is not derived from std::exception and carries no message, hence the generic text in
  // the log. The failed Start does not block that frame's Update.
  late->onStart = [](CoreProbe&) { throw 42; };
  w.Frame();
  EXPECT_TRUE(w.log().Has("Exception in Start of CoreProbe on \"late\": unknown exception"));
  EXPECT_EQ(late->updates, 1);
}
