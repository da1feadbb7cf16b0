/*
 * Runs nested coroutines as one chain that shares a single task record. Awaiting a routine links
 * the child to its parent and makes the child the task's current handle; when the child ends,
 * control and the current handle go back to the parent. An exception marks the task failed and
 * finished, which stops the chain from unwinding into its parents.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // An exception in a nested routine sets failed before this point, so the awaiting parent is not
  // resumed as if its child had completed.
  if (p.continuation && !(p.task && p.task->failed)) {
    // The continuation is stored untyped; the cast back holds because await_suspend only stores
    // promise_type handles there.
    if (p.task) p.task->current = std::coroutine_handle<promise_type>::from_address(p.continuation.address());
    return p.continuation;
  }
  if (p.task && !p.continuation) p.task->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Routine stopped by an exception: " + what);
  if (task) {
    task->failed = true;
    task->finished = true;
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->current = handle_;
  return handle_;
}

namespace detail {

void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until, std::function<bool()> predicate) {
  Engine::Current().SetWait(h, kind, until, std::move(predicate));
}

double GameTimeNow() { return Engine::Current().time().time; }
double RealTimeNow() { return Engine::Current().time().realtimeSinceStartup; }

}  // namespace detail
}  // namespace engine
