#pragma once
// Event<Args...>: a multicast notification. Raising works on a snapshot of the subscribers: a handler
// may subscribe or unsubscribe while it runs; handlers added during a raise wait for the next one, and
// a handler removed during a raise is not called afterwards (its owner may be gone). A handler may
// also raise the same event again or destroy the event's owner. Raising with no subscriber does
// nothing. Class-wide notifications are static members.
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

  // Keyed subscription: Remove(owner) takes away every handler the owner added (a null owner
  // removes nothing: RAII subscriptions have none).
  void Add(const void* owner, Handler handler) { Insert(owner, std::move(handler)); }
  void Remove(const void* owner) {
    if (!owner) return;
    for (auto& e : state_->entries)
      if (e->owner == owner) e->alive = false;
    state_->Sweep();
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
      s->Sweep();
    });
  }

  // The subscribers at the moment of the call are the ones called (in subscription order), minus
  // those removed meanwhile. No copy is made: removals wait until the outermost raise returns.
  void Invoke(Args... args) const {
    if (state_->entries.empty()) return;
    std::shared_ptr<State> keep = state_;  // a handler may destroy the event's owner
    State& s = *keep;
    RaiseScope scope(s);
    for (size_t i = 0, n = s.entries.size(); i < n; ++i) {
      Entry* e = s.entries[i].get();  // entries stay put while raising (only appends)
      if (e->alive) e->handler(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  size_t count() const {
    size_t n = 0;
    for (auto& e : state_->entries)
      if (e->alive) ++n;
    return n;
  }
  bool empty() const { return count() == 0; }
  void Clear() {
    for (auto& e : state_->entries) e->alive = false;
    state_->Sweep();
  }

 private:
  struct Entry {
    const void* owner;
    Handler handler;
    bool alive = true;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    int raising = 0;
    bool dirty = false;
    // Drops removed entries now, or once the outermost raise is over.
    void Sweep() {
      if (raising > 0) {
        dirty = true;
        return;
      }
      std::erase_if(entries, [](const auto& e) { return !e->alive; });
      dirty = false;
    }
  };
  struct RaiseScope {
    State& s;
    explicit RaiseScope(State& st) : s(st) { ++s.raising; }
    ~RaiseScope() {
      if (--s.raising == 0 && s.dirty) s.Sweep();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
  };
  std::shared_ptr<Entry> Insert(const void* owner, Handler handler) {
    auto e = std::make_shared<Entry>(Entry{owner, std::move(handler), true});
    state_->entries.push_back(e);
    return e;
  }
  std::shared_ptr<State> state_;
};

}  // namespace engine
