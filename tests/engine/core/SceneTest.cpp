/*
 * Builds small object trees in a test world and checks how they are searched, ordered, moved
 * between scenes and torn down. Lookups walk the hierarchy and by default skip what is inactive,
 * and objects marked to survive sit in a scene of their own. Teardown is observed through a
 * journal of probe callbacks that is emptied each time it is taken, so a test drains it just
 * before the action it wants to observe. The last test checks which engine is current as scopes
 * and worlds begin and end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CoreOtherProbe;
using coretest::CoreProbe;
using coretest::TakeJournal;
using Lines = std::vector<std::string>;

namespace {
// Gives one name per component found, so an object with two matching components is listed twice.
std::vector<std::string> Names(const std::vector<CoreProbe*>& found) {
  std::vector<std::string> out;
  for (CoreProbe* p : found) out.push_back(p->gameObject()->name());
  return out;
}
}  // namespace

TEST(Lookup, FindObjectsOfTypeInHierarchyOrderOverScenesAndSurvivors) {
  atelier::test::TestWorld w;
  Scene* second = w.engine().CreateScene("Second");
  GameObject* keeper = w.Object("keeper");
  keeper->AddComponent<CoreProbe>();
  DontDestroyOnLoad(keeper);
  GameObject* a = w.Object("a");
  GameObject* a1 = GameObject::Create("a1", a->transform());
  GameObject* a2 = GameObject::Create("a2", a->transform());
  GameObject* a11 = GameObject::Create("a11", a1->transform());
  GameObject* b = GameObject::CreateInScene("b", second);
  // The list is not in hierarchy order, so the results below cannot simply repeat the order in
  // which components were added.
  for (GameObject* go : {a, a1, a2, a11, b}) go->AddComponent<CoreProbe>();
  // This type also counts as a CoreProbe, which is why a2 appears twice in the lists below.
  a2->AddComponent<CoreOtherProbe>();
  a1->SetActive(false);

  // The inactive a1 also hides its child a11. The keeper comes last although it was created first,
  // because the survivors' scene is searched after the others.
  EXPECT_EQ(Names(FindObjectsOfType<CoreProbe>()), (Lines{"a", "a2", "a2", "b", "keeper"}));
  // Parents come before their children and a whole branch before the next sibling, so a11 stands
  // between a1 and a2.
  EXPECT_EQ(Names(FindObjectsOfType<CoreProbe>(true)), (Lines{"a", "a1", "a11", "a2", "a2", "b", "keeper"}));
  EXPECT_EQ(FindObjectOfType<CoreOtherProbe>()->gameObject(), a2);
  EXPECT_EQ(FindObjectOfType<CoreProbe>()->gameObject(), a);
  // This hides a2 along with its parent, so the first active probe is now in the second scene.
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<CoreProbe>()->gameObject(), b);
  EXPECT_EQ(FindObjectOfType<CoreOtherProbe>(), nullptr);
  EXPECT_NE(FindObjectOfType<CoreOtherProbe>(true), nullptr);
  // A disabled component on an active object is still found.
  b->GetComponent<CoreProbe>()->SetEnabled(false);
  EXPECT_EQ(FindObjectOfType<CoreProbe>()->gameObject(), b);
}

TEST(Lookup, FindByNameAndPath) {
  atelier::test::TestWorld w;
  GameObject* canvas = w.Object("Canvas");
  GameObject* panel = GameObject::Create("Panel", canvas->transform());
  GameObject* title = GameObject::Create("Title", panel->transform());
  GameObject* other = w.Object("Other");
  GameObject* otherTitle = GameObject::Create("Title", other->transform());
  GameObject* hidden = w.Object("Hidden");
  hidden->SetActive(false);

  // A name or path may match at any depth, and the first match in hierarchy order wins, so "Title"
  // gives the one under Canvas. A leading slash ties the path to a root, so "/Panel/Title" finds
  // nothing.
  struct Case {
    const char* query;
    GameObject* expected;
  } cases[] = {
      {"Canvas", canvas},      {"Title", title},        {"Panel/Title", title},    {"Canvas/Panel/Title", title},
      {"/Canvas/Panel", panel}, {"/Panel/Title", nullptr}, {"Other/Title", otherTitle}, {"Hidden", nullptr},
      {"Missing", nullptr},    {"Canvas/Missing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
  // The title under it becomes unreachable too: the bare name falls through to the other one, and
  // the full path finds nothing.
  panel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Title"), otherTitle);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Title"), nullptr);
  other->SetTag("Player");
  EXPECT_EQ(GameObject::FindWithTag("Player"), other);
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
}

TEST(Scenes, UnloadDestroysItsObjectsButNotTheSurvivors) {
  atelier::test::TestWorld w;
  Engine& e = w.engine();
  Scene* level = e.CreateScene("Level", "scenes/Level.scene.json", 1);
  // Has to come before the creations below, since a new object without a parent goes into the
  // active scene.
  EXPECT_TRUE(e.SetActiveScene(level));
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<CoreProbe>();
  DontDestroyOnLoad(keeper);
  EXPECT_EQ(keeper->scene(), e.dontDestroyOnLoadScene());
  GameObject* prop = GameObject::Create("prop");
  GameObject* nested = GameObject::Create("nested", prop->transform());
  prop->AddComponent<CoreProbe>();
  Ref<GameObject> propRef = prop;
  DontDestroyOnLoad(nested);  // not a root: stays
  EXPECT_TRUE(w.log().Has(LogLevel::Warning, "DontDestroyOnLoad only works for root objects: \"nested\""));
  EXPECT_EQ(nested->scene(), level);
  // Drops the entries made during setup, so the next take holds only what unloading causes.
  TakeJournal();

  e.UnloadScene(level);
  EXPECT_FALSE(propRef);
  // The keeper carries a probe as well, so the absence of its lines shows that unloading did not
  // touch it.
  EXPECT_EQ(TakeJournal(), (Lines{"prop:OnDisable", "prop:OnDestroy"}));
  EXPECT_FALSE(e.IsSceneAlive(level));
  // The unloaded scene was the active one, and the remaining scene takes over that role.
  EXPECT_EQ(e.activeScene(), w.scene());
  // The survivors' scene is not listed here, nor can it be made active, as checked further down.
  EXPECT_EQ(e.loadedScenes(), (std::vector<Scene*>{w.scene()}));
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  w.Frame();
  EXPECT_EQ(keeper->GetComponent<CoreProbe>()->updates, 1);
  EXPECT_FALSE(e.SetActiveScene(e.dontDestroyOnLoadScene()));
  EXPECT_EQ(e.FindScene("Test"), w.scene());
  EXPECT_EQ(e.FindScene("scenes/Test.scene.json"), w.scene());
}

TEST(Scenes, ShutdownDestroysEverythingWithCallbacks) {
  // Clears entries left by tests that ran earlier, since the journal outlives any single world.
  TakeJournal();
  {
    atelier::test::TestWorld w;
    GameObject* keeper = w.Object("keeper");
    keeper->AddComponent<CoreProbe>();
    DontDestroyOnLoad(keeper);
    auto* p = w.Object("a")->AddComponent<CoreProbe>();
    // A handler making a new object while everything goes: that one goes too.
    p->onDestroy = [](CoreProbe&) { GameObject::Create("straggler")->AddComponent<CoreProbe>(); };
    TakeJournal();
  }
  // Taken after the world's scope has closed, because the callbacks wanted here run while the
  // world is being destroyed. Only their presence is checked, not their order.
  Lines j = TakeJournal();
  for (const char* line : {"a:OnDestroy", "keeper:OnDestroy", "straggler:Awake", "straggler:OnDestroy"})
    EXPECT_NE(std::find(j.begin(), j.end(), line), j.end()) << line;
}

TEST(Scenes, SiblingOrderAndRoots) {
  atelier::test::TestWorld w;
  GameObject* a = w.Object("a");
  GameObject* b = w.Object("b");
  GameObject* c = w.Object("c");
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(w.scene()->GetRootGameObjects(), (std::vector<GameObject*>{c, a, b}));
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  // A new child goes to the end of the list, so b is at index 0 and c at index 1 until c is moved.
  b->transform()->SetParent(a->transform());
  c->transform()->SetParent(a->transform());
  EXPECT_EQ(a->ChildAt(0), b);
  EXPECT_EQ(a->ChildAt(1), c);
  EXPECT_EQ(a->ChildAt(2), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "index 2 out of range"));
  c->transform()->SetSiblingIndex(0);
  EXPECT_EQ(a->ChildAt(0), c);
  // Since c is a child of a, this would close a loop. The call is refused with an error and a
  // stays a root.
  a->transform()->SetParent(c->transform());  // its own descendant
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "cannot become a child of its own descendant"));
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(CurrentEngine, AScopeMakesAKeptEngineCurrentAndGivesTheEngineBeforeItBack) {
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
  std::unique_ptr<Engine> kept;
  {
    // Remembers that no engine was current and restores that at the end of the block. Constructing
    // an Engine makes it current, so without this scope the kept one would stay so.
    Engine::CurrentScope restore(nullptr);
    kept = std::make_unique<Engine>();  // current while the scope lasts
    EXPECT_EQ(Engine::TryCurrent(), kept.get());
  }
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
  {
    atelier::test::TestWorld w;
    {
      Engine::CurrentScope use(kept.get());
      EXPECT_EQ(&Engine::Current(), kept.get());
    }
    // The world's engine is current again, not null: a scope returns to whatever was current when
    // it began.
    EXPECT_EQ(&Engine::Current(), &w.engine());
  }
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
}
