#pragma once
// Event<Args...>: a multicast notification. Raising works on a snapshot of the subscribers: a handler
// may subscribe or unsubscribe while it runs; handlers added during a raise wait for the next one, and
// a handler removed during a raise is not called afterwards (its owner may be gone). Raising with no
// subscriber does nothing. Class-wide notifications are static members.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// RAII connection: unsubscribes when it dies or on Reset(). Safe if the event died first.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  Subscription(Subscription&& o) noexcept : disconnect_(std::move(o.disconnect_)) { o.disconnect_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      disconnect_ = std::move(o.disconnect_);
      o.disconnect_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (disconnect_) {
      auto d = std::move(disconnect_);
      disconnect_ = nullptr;
      d();
    }
  }
  bool connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Keyed subscription: Remove(owner) takes away every handler the owner added.
  void Add(const void* owner, Handler handler) { Insert(owner, std::move(handler)); }
  void Remove(const void* owner) {
    auto& list = state_->entries;
    for (auto& e : list)
      if (e->owner == owner) e->alive = false;
    std::erase_if(list, [owner](const auto& e) { return e->owner == owner; });
  }

  // RAII subscription.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    auto entry = Insert(nullptr, std::move(handler));
    std::weak_ptr<State> weak = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weak, weakEntry] {
      auto s = weak.lock();
      auto e = weakEntry.lock();
      if (!s || !e) return;
      e->alive = false;
      std::erase_if(s->entries, [&](const auto& x) { return x == e; });
    });
  }

  void Invoke(Args... args) const {
    if (state_->entries.empty()) return;
    auto snapshot = state_->entries;
    for (auto& e : snapshot)
      if (e->alive) e->handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  size_t count() const { return state_->entries.size(); }
  bool empty() const { return state_->entries.empty(); }
  void Clear() {
    for (auto& e : state_->entries) e->alive = false;
    state_->entries.clear();
  }

 private:
  struct Entry {
    const void* owner;
    Handler handler;
    bool alive = true;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
  };
  std::shared_ptr<Entry> Insert(const void* owner, Handler handler) {
    auto e = std::make_shared<Entry>(Entry{owner, std::move(handler), true});
    state_->entries.push_back(e);
    return e;
  }
  std::shared_ptr<State> state_;
};

}  // namespace engine
