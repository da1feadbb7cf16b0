/*
 * Exercises Event as a list of handlers that may change while it is being raised. A handler is
 * added either under an owner pointer, which Remove takes later, or through Subscribe, whose
 * Subscription drops it when reset or destroyed. The tests then unsubscribe, clear, nest, throw
 * and even destroy the event from inside a raise, and the last one ties a handler to a component's
 * enabling and disabling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(Event, RaisesEveryHandlerInOrderAndNothingWhenEmpty) {
  Event<int, const std::string&> e;
  e.Invoke(1, "nobody");  // nothing happens
  std::vector<std::string> got;
  // The address of got serves only as the key that Remove is given below.
  e.Add(&got, [&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); });
  Subscription sub = e.Subscribe([&](int n, const std::string& s) { got.push_back("b" + std::to_string(n) + s); });
  e(2, "x");
  EXPECT_EQ(got, (std::vector<std::string>{"a2x", "b2x"}));
  EXPECT_EQ(e.count(), 2u);
  e.Remove(&got);
  sub.Reset();
  EXPECT_FALSE(sub.connected());
  EXPECT_TRUE(e.empty());
  e(3, "y");
  EXPECT_EQ(got.size(), 2u);
}

TEST(Event, HandlersMayUnsubscribeAndSubscribeWhileRaised) {
  Event<> e;
  std::vector<std::string> got;
  // Declared ahead of the handlers because the first one resets and fills them by reference.
  Subscription first, second, third, late;
  first = e.Subscribe([&] {
    got.push_back("first");
    first.Reset();   // itself
    third.Reset();   // a later one: not called any more
    late = e.Subscribe([&] { got.push_back("late"); });  // waits for the next raise
  });
  second = e.Subscribe([&] { got.push_back("second"); });
  third = e.Subscribe([&] { got.push_back("third"); });
  e.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
  // The two are second and late: first and third are gone, and late is already counted though it
  // was not called in this raise.
  EXPECT_EQ(e.count(), 2u);
  got.clear();
  e.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"second", "late"}));
}

TEST(Event, ClearAndRemoveDuringANestedRaise) {
  Event<int> e;
  std::vector<int> got;
  int owner = 0;
  e.Add(&owner, [&](int depth) {
    got.push_back(depth);
    if (depth == 0) e.Invoke(1);  // raise again from a handler
    if (depth == 1) e.Remove(&owner);
  });
  e.Add(nullptr, [&](int depth) { got.push_back(100 + depth); });
  e.Invoke(0);
  // depth 0: owner's handler raises depth 1 (both handlers), then the second handler sees depth 0.
  EXPECT_EQ(got, (std::vector<int>{0, 1, 101, 100}));
  EXPECT_EQ(e.count(), 1u);
  e.Add(nullptr, [&](int) { e.Clear(); });
  got.clear();
  e.Invoke(5);
  // The handler that clears the event was added last, so the older one still runs before it and
  // records 100 + 5.
  EXPECT_EQ(got, (std::vector<int>{105}));
  EXPECT_TRUE(e.empty());
}

TEST(Event, SubscriptionOutlivesTheEventAndHandlerMayDestroyIt) {
  Subscription sub;
  {
    Event<> e;
    sub = e.Subscribe([] {});
  }
  // connected() tells only that the subscription has not been reset or moved from, not that its
  // event still exists.
  EXPECT_TRUE(sub.connected());
  sub.Reset();  // the event is gone: nothing to do, no crash

  auto owned = std::make_unique<Event<std::string>>();
  std::vector<std::string> got;
  owned->Add(nullptr, [&](std::string s) {
    got.push_back(s);
    // The second handler must still run, and with its argument intact, so the raise cannot depend
    // on the Event object staying alive.
    owned.reset();  // the raiser's owner goes away mid-raise
  });
  owned->Add(nullptr, [&](std::string s) { got.push_back(s + "!"); });
  owned->Invoke("hi");
  EXPECT_EQ(got, (std::vector<std::string>{"hi", "hi!"}));
  EXPECT_EQ(owned, nullptr);
}

TEST(Event, AHandlerThatThrowsLeavesTheEventUsable) {
  Event<> e;
  int calls = 0;
  Subscription bad = e.Subscribe([&] {
    ++calls;
    throw std::runtime_error("handler");
  });
  EXPECT_THROW(e.Invoke(), std::runtime_error);
  bad.Reset();
  EXPECT_TRUE(e.empty());  // removal is not stuck waiting for a raise that never ended
  EXPECT_NO_THROW(e.Invoke());
  EXPECT_EQ(calls, 1);
}

TEST(Event, SubscriptionMovesAndResetsOnce) {
  Event<> e;
  int calls = 0;
  Subscription a = e.Subscribe([&] { ++calls; });
  Subscription b = std::move(a);
  EXPECT_FALSE(a.connected());
  EXPECT_TRUE(b.connected());
  e.Invoke();
  { Subscription c = std::move(b); }
  // c took the handler over and dropped it at its closing brace, so only the first raise counted.
  e.Invoke();
  EXPECT_EQ(calls, 1);
}

namespace {
// A listener of a class-wide notification: subscribes when enabled, unsubscribes when disabled.
class CoreScoreBoard : public Component {
  ATELIER_OBJECT(CoreScoreBoard, Component)
 public:
  static Event<int> OnScored;  // class-wide
  int total = 0;
  void OnEnable() override {
    // The event is static and outlives its listeners, while the handler holds a bare this; without
    // the Remove in OnDisable it would be called on a dead component.
    OnScored.Add(this, [this](int n) { total += n; });
  }
  void OnDisable() override { OnScored.Remove(this); }
};
Event<int> CoreScoreBoard::OnScored;
}  // namespace
ATELIER_REFLECT(CoreScoreBoard) {}

TEST(Event, ClassWideNotificationFollowsTheListenersLife) {
  atelier::test::TestWorld w;
  GameObject* go = w.Object("board");
  auto* board = go->AddComponent<CoreScoreBoard>();
  CoreScoreBoard::OnScored.Invoke(3);
  go->SetActive(false);
  CoreScoreBoard::OnScored.Invoke(5);
  go->SetActive(true);
  CoreScoreBoard::OnScored.Invoke(7);
  // 3 + 7: the 5 was raised while the board was inactive and unsubscribed.
  EXPECT_EQ(board->total, 10);
  Object::DestroyImmediate(go);
  // Destroying an enabled component runs OnDisable too, which took the handler off.
  EXPECT_TRUE(CoreScoreBoard::OnScored.empty());
  CoreScoreBoard::OnScored.Invoke(1);  // nobody left
}
