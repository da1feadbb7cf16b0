#include "game/framework/DelayedDestroy.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using BaseTemplate::Utils::DelayedDestroy;

namespace {
// Frames until the object is gone, at most `limit`.
int FramesUntilGone(TestWorld& w, engine::GameObject* go, int limit) {
  engine::Ref<engine::GameObject> ref(go);
  for (int i = 1; i <= limit; ++i) {
    w.Frame();
    if (!ref) return i;
  }
  return -1;
}
}  // namespace

TEST(DelayedDestroy, StartsAtCreationAndDestroysOnTheFirstFrameThatStartsPastTheDelay) {
  // Quarter-second frames: counting 0.25, 0.5, 0.75, 1.0 takes four frames, the fifth destroys.
  TestWorld w(0.25f);
  engine::GameObject* go = w.Object("smoke");
  go->AddComponent<DelayedDestroy>()->Init(1.0f);
  EXPECT_EQ(FramesUntilGone(w, go, 20), 5);
}

TEST(DelayedDestroy, AutoInitUsesTheDefaultThreeSeconds) {
  TestWorld w(0.25f);
  engine::GameObject* go = w.Object("smoke");
  auto* d = go->AddComponent<DelayedDestroy>();
  EXPECT_TRUE(d->IsInit());
  EXPECT_EQ(FramesUntilGone(w, go, 20), 13);
}

TEST(DelayedDestroy, WithoutAutoInitNothingHappensUntilInit) {
  TestWorld w(0.25f);
  engine::GameObject* go = w.Object("smoke");
  // Created with awakening suspended, so the designer flag is set before creation.
  w.engine().SuspendAwake();
  engine::GameObject* held = engine::GameObject::CreateInScene("held", w.scene());
  auto* d = held->AddComponent<DelayedDestroy>();
  d->m_IsAutoInit = false;
  w.engine().ResumeAwake();
  w.engine().AwakeTree(held);
  EXPECT_FALSE(d->IsInit());
  d->SetTimers(0.5f);
  EXPECT_FALSE(d->IsInit());
  w.Frames(4);
  EXPECT_TRUE(engine::IsAlive(held));
  d->Init();  // m_DestroyDelay, 3 s
  EXPECT_EQ(FramesUntilGone(w, held, 20), 13);
  EXPECT_TRUE(engine::IsAlive(go));
}
