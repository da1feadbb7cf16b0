#pragma once
// Routines: timed sequences written as C++20 coroutines.
//
//   Routine Pulse() { co_await Seconds(0.5f); co_await EndOfFrame(); co_await Other(); }
//   StartRoutine(Pulse());
//
// A routine runs synchronously up to its first wait. Waits: NextFrame, Seconds (scaled game time),
// RealSeconds, EndOfFrame, Until(predicate), or another Routine (runs nested, the caller resumes when
// it ends). A routine is stopped with its component (deactivation or destruction) or by StopRoutine.
#include <coroutine>
#include <functional>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it nested.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

namespace detail {
// Records the wait on the running task; the scheduler resumes the innermost suspended routine.
void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until,
             std::function<bool()> predicate);
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, WaitKind::NextFrame, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, WaitKind::Seconds, detail::GameTimeNow() + seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

struct RealSeconds {
  float seconds;
  explicit RealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, WaitKind::RealSeconds, detail::RealTimeNow() + seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, WaitKind::EndOfFrame, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(h, WaitKind::Until, 0, predicate);
  }
  void await_resume() const noexcept {}
};

// Identifies a started routine for StopRoutine.
struct RoutineHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
