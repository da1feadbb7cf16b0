/*
 * Checks how the shared instance is looked up: it comes from the components in the scene, is kept
 * for later calls, and is dropped once its object is destroyed. Each test builds its own world and
 * places Jukebox components in it before asking for the instance.
 */
#include "game/framework/MonoSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Reflection.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using BaseTemplate::Behaviours::MonoSingleton;

namespace {
class Jukebox : public MonoSingleton<Jukebox> {
  ATELIER_OBJECT(Jukebox, engine::Component)
 public:
  int id = 0;
};
}  // namespace

ATELIER_REFLECT(Jukebox) {}

TEST(MonoSingleton, NothingIsCreatedWhenTheSceneHasNone) {
  TestWorld w;
  EXPECT_EQ(Jukebox::Instance(), nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<Jukebox>().empty());
}

TEST(MonoSingleton, FindsTheInstanceAndForgetsItWhenDestroyed) {
  TestWorld w;
  auto* first = w.Object("a")->AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::Instance(), first);
  engine::Object::Destroy(first->gameObject());
  // The frame lets the destruction finish, so the next line asks after the object has gone.
  w.Frame();
  EXPECT_EQ(Jukebox::Instance(), nullptr);
  // The next scene's instance is found again.
  auto* second = w.Object("b")->AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::Instance(), second);
}

TEST(MonoSingleton, TwoInstancesUseTheFirstAndWarnInDevelopmentBuilds) {
  TestWorld w;
  auto* first = w.Object("a")->AddComponent<Jukebox>();
  w.Object("b")->AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::Instance(), first);
  // Asked again so that the count below can tell a repeated search, which would warn twice, from a
  // cached answer.
  EXPECT_EQ(Jukebox::Instance(), first);
#if defined(ATELIER_DEVELOPMENT) && ATELIER_DEVELOPMENT
  // Warned once: the second access uses the cached instance.
  EXPECT_EQ(w.log().Count(engine::LogLevel::Warning, "MULTIPLE instances of \"Jukebox\" in the scene"), 1);
#else
  EXPECT_FALSE(w.log().Has("MULTIPLE instances"));
#endif
}

TEST(MonoSingleton, InactiveObjectsAreNotFound) {
  TestWorld w;
  engine::GameObject* go = w.Object("a");
  go->AddComponent<Jukebox>();
  go->SetActive(false);
  EXPECT_EQ(Jukebox::Instance(), nullptr);
}

TEST(MonoSingleton, ConcurrentFirstAccessesFindTheSameInstance) {
  TestWorld w;
  auto* only = w.Object("a")->AddComponent<Jukebox>();
  std::atomic<int> same{0};
  std::vector<std::thread> threads;
  // Eight threads compete for the first lookup. They only raise an atomic counter, and they
  // capture locals by reference, so the joins must come before the check and before the test
  // returns.
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      if (Jukebox::Instance() == only) ++same;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(same.load(), 8);
}
