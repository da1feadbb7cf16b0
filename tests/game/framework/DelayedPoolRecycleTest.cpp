/*
 * Follows a pooled object through its timed return. PuffPool builds a pool of two copies from an
 * inactive template; a test takes a copy, starts its countdown and steps the world's time past the
 * delay. The outcome is read from the object, the reset callback and the pool's own lists.
 */
#include "game/framework/DelayedPoolRecycle.h"

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "game/framework/PoolingManager.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using BaseTemplate::Managers::PoolingManager;
using BaseTemplate::Utils::DelayedPoolRecycle;

namespace {
class Puff : public engine::Component {
  ATELIER_OBJECT(Puff, engine::Component)
};

struct PuffPool {
  explicit PuffPool(TestWorld& w) {
    manager = w.Object("Pools")->AddComponent<PoolingManager>();
    engine::GameObject* t = w.Object("PuffTemplate");
    t->AddComponent<Puff>();
    // Sits on the template so that the copy a test takes out brings its own recycler along.
    t->AddComponent<DelayedPoolRecycle>();
    t->SetActive(false);
    manager->CreatePool("puffs", t, 2);
  }
  PoolingManager* manager;
};
}  // namespace

ATELIER_REFLECT(Puff) {}

TEST(DelayedPoolRecycle, ADelayOfZeroUsesThreeSecondsThenResetsAndFrees) {
  TestWorld w;
  PuffPool s(w);
  engine::GameObject* puff = s.manager->GetObjectInstance("puffs");
  auto* recycle = puff->GetComponent<DelayedPoolRecycle>();
  int resets = 0;
  recycle->Init("puffs", [&] { ++resets; }, 0.0f);
  EXPECT_FLOAT_EQ(recycle->FinalRecycleDelay(), 3.0f);
  // 2.9 s is still short of the 3 s default; the next 0.2 s makes 3.1 s, so the recycle must fall
  // between the two groups of checks.
  w.Seconds(2.9f);
  EXPECT_TRUE(puff->activeSelf());
  EXPECT_EQ(resets, 0);
  w.Seconds(0.2f);
  EXPECT_FALSE(puff->activeSelf());
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(recycle->IsDelayRunning());
  // One copy never left the pool and the other came back, which makes two.
  EXPECT_EQ(s.manager->FindPool("puffs")->FreeStack.size(), 2u);
}

TEST(DelayedPoolRecycle, AGivenComponentIsFreedWhereItStands) {
  TestWorld w;
  PuffPool s(w);
  engine::GameObject* stage = w.Object("Stage");
  engine::GameObject* puff = s.manager->GetObjectInstance("puffs");
  puff->transform()->SetParent(stage->transform());
  auto* recycle = puff->GetComponent<DelayedPoolRecycle>();
  recycle->StartDelay("puffs", 0.5f, puff->GetComponent<Puff>(), nullptr);
  w.Seconds(0.6f);
  EXPECT_FALSE(puff->activeSelf());
  EXPECT_EQ(puff->transform()->parent(), stage->transform());
  EXPECT_TRUE(s.manager->FindPool("puffs")->ActiveList.empty());
  EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, ""));
}
