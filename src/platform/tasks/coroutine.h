#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/core/error.h"
#include "platform/core/intrusive_list.h"

// The machinery under Task and Routine. A coroutine owns its own frame and frees it when it ends;
// its outcome lives apart, shared with whoever holds the task. Everything that a coroutine can
// wait on is a Waiter inside its frame, so destroying a waiting coroutine leaves nothing behind.
namespace tasks::detail {

class Coroutine;

// The base of every awaiter: the place of one waiting coroutine in the list that will resume it.
class Waiter : public core::ListNode {
 public:
  void Resume();

 protected:
  // Must be the last thing that await_suspend does: it can destroy the frame, and this with it.
  void Wait(Coroutine& coroutine, core::IntrusiveList<Waiter>& list);

 private:
  Coroutine* _coroutine = nullptr;
};

// Where the errors go that nobody awaits of the coroutines started while it is current, and of
// those that these start in turn. See tasks::ErrorScope.
struct ErrorSink {
  std::exception_ptr error;
  bool isOpen = true;
};

// Makes a sink current on this thread for as long as it lives. A null one is no sink.
class CurrentErrorSink {
 public:
  explicit CurrentErrorSink(std::shared_ptr<ErrorSink> sink);
  ~CurrentErrorSink();
  CurrentErrorSink(const CurrentErrorSink&) = delete;
  CurrentErrorSink& operator=(const CurrentErrorSink&) = delete;

  [[nodiscard]] static const std::shared_ptr<ErrorSink>& Get();

 private:
  std::shared_ptr<ErrorSink> _outer;
};

// How a task ended. An error that nobody has looked at is reported when the outcome dies: to the
// sink of the coroutine's start while it is open and empty, else to the scheduler.
class OutcomeBase {
 public:
  OutcomeBase() = default;
  ~OutcomeBase();

  [[nodiscard]] bool isDone() const { return _isDone; }
  void RethrowIfFailed();

  // Marks the outcome as final and resumes whoever waits for it.
  void Finish();

  std::exception_ptr error;
  core::IntrusiveList<Waiter> waiters;
  // The coroutine that produces this outcome, while it exists.
  Coroutine* producer = nullptr;
  // The one that was current when the coroutine was made. It is current whenever the coroutine
  // runs.
  std::shared_ptr<ErrorSink> errorSink;

 private:
  bool _isDone = false;
  bool _isObserved = false;
};

template <class T>
struct Outcome : OutcomeBase {
  std::optional<T> value;
};

template <>
struct Outcome<void> : OutcomeBase {};

template <class T>
class OutcomeAwaiter : public Waiter {
 public:
  explicit OutcomeAwaiter(std::shared_ptr<Outcome<T>> outcome) : _outcome(std::move(outcome)) {}

  [[nodiscard]] bool await_ready() const { return _outcome->isDone(); }

  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    Wait(handle.promise(), _outcome->waiters);
  }

  T await_resume() {
    _outcome->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return std::move(*_outcome->value);
  }

 private:
  std::shared_ptr<Outcome<T>> _outcome;
};

// The base of every promise.
class Coroutine : public core::ListNode {
 public:
  Coroutine(std::shared_ptr<OutcomeBase> outcome, std::shared_ptr<const void> owner);
  ~Coroutine();

  // Destroys every coroutine that waits, the newest first.
  static void StopAll();

  // Destroys the frame: now if it waits, and at its next wait if it is running.
  void Stop();

  void Suspend();
  void Resume();

  void unhandled_exception() { _outcome->error = std::current_exception(); }

  struct FinalAwaiter : std::suspend_always {
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
      handle.promise().End();
    }
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

 protected:
  std::coroutine_handle<> _handle;
  std::shared_ptr<OutcomeBase> _outcome;

 private:
  void End();

  std::shared_ptr<const void> _owner;
  bool _isWaiting = false;
  bool _mustStop = false;
};

// A member coroutine gets its object as the first argument.
template <class Self, class... Rest>
  requires requires(Self& self) { self.weak_from_this().lock(); }
std::shared_ptr<const void> OwnerAmong(const Self& self, const Rest&...) {
  return self.weak_from_this().lock();
}

template <class... Args>
std::shared_ptr<const void> OwnerAmong(const Args&...) {
  return nullptr;
}

template <class T>
class Returns : public Coroutine {
 public:
  using Coroutine::Coroutine;

  template <class Given = T>
  void return_value(Given&& value) {
    static_cast<Outcome<T>&>(*_outcome).value.emplace(std::forward<Given>(value));
  }
};

template <>
class Returns<void> : public Coroutine {
 public:
  using Coroutine::Coroutine;

  void return_void() {}
};

template <class Handle, class T, class InitialAwaiter>
class Promise : public Returns<T> {
 public:
  template <class... Args>
  Promise(const Args&... args) : Returns<T>(std::make_shared<Outcome<T>>(), OwnerAmong(args...)) {}

  Handle get_return_object() {
    this->_handle = std::coroutine_handle<Promise>::from_promise(*this);
    return Handle(std::static_pointer_cast<Outcome<T>>(this->_outcome));
  }

  InitialAwaiter initial_suspend() { return {}; }
};

}  // namespace tasks::detail
