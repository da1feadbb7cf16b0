#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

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
  Routine Wait(float s, int* stage) {
    *stage = 1;
    co_await Seconds(s);
    *stage = 2;
    co_await NextFrame();
    *stage = 3;
  }
};
}  // namespace

ATELIER_REFLECT(Recorder) { b.Field("tag", &Recorder::tag).Method("Ping", &Recorder::Ping); }

TEST(Lifecycle, OrderOfCallbacks) {
  atelier::test::TestWorld w;
  g_calls.clear();
  GameObject* go = w.Object("a");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  w.Frame();
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(g_calls.back(), "r:Start");
  go->SetActive(false);
  EXPECT_EQ(g_calls.back(), "r:OnDisable");
  w.Frame();
  EXPECT_EQ(r->updates, 1);
  Ref<Recorder> ref(r);
  Object::Destroy(go);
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
  EXPECT_EQ(stage, 1);
  r->Invoke("Ping", 0.25f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  w.Seconds(0.3f);
  EXPECT_EQ(r->pings, 1);
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_EQ(stage, 1);
  int frames = 0;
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
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  EXPECT_EQ(parent->transform()->Find("c"), child->transform());
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}
