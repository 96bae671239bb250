#pragma once

#include <memory>
#include <type_traits>

#include "platform/tasks/coroutine.h"

namespace tasks {

// Work that continues from frame to frame on the main thread.
//
// A task is eager: it runs to its first real wait inside the call that starts it, and goes on
// whether or not anybody keeps or awaits it. Its exception is thrown where it is awaited, or
// logged if it never is. A task that still waits when the host shuts down is destroyed.
//
// A member coroutine of a class with `weak_from_this` keeps its object's memory alive; anything
// else that it needs after a wait it must take by value.
template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<Task, T, std::suspend_never>;

  explicit Task(std::shared_ptr<detail::Outcome<T>> outcome) : _outcome(std::move(outcome)) {}
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;

  [[nodiscard]] bool isDone() const { return _outcome->isDone(); }

  // The value or the exception of a task that is done.
  std::add_lvalue_reference_t<T> Result() const {
    if (!isDone()) throw core::InvalidOperationError("The task is not done");
    _outcome->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return *_outcome->value;
  }

  // Says that nobody will await the task.
  void Forget() && { _outcome.reset(); }

  // Moves the value out, so a task with a value is awaited once.
  detail::OutcomeAwaiter<T> operator co_await() const {
    return detail::OutcomeAwaiter<T>(_outcome);
  }

 private:
  std::shared_ptr<detail::Outcome<T>> _outcome;
};

// The producing end of a task that is completed by hand, on the main thread. Whoever awaits the
// task resumes inside the completing call. Only the first completion counts. Copies share a state.
template <class T = void>
class TaskSource {
 public:
  Task<T> task() const { return Task<T>(_outcome); }

  template <class... Value>
  void SetResult(Value&&... value) const {
    if (_outcome->isDone()) return;
    if constexpr (!std::is_void_v<T>) _outcome->value.emplace(std::forward<Value>(value)...);
    // A resumed coroutine may destroy this source.
    const auto outcome = _outcome;
    outcome->Finish();
  }

 private:
  std::shared_ptr<detail::Outcome<T>> _outcome = std::make_shared<detail::Outcome<T>>();
};

}  // namespace tasks
