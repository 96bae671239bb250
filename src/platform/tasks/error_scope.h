#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "platform/tasks/coroutine.h"

namespace tasks {

// Catches the first error that nobody awaits of the coroutines started inside Run, and of those
// that they start in turn, while the scope lives. It serves a caller that waits for work that it
// cannot await, such as a game's launch, whose coroutines may fail where nobody looks. Later
// errors, cancellations, and errors after the scope has ended go to the scheduler's handler as
// before. Main thread only.
class ErrorScope {
 public:
  ErrorScope() = default;
  ~ErrorScope() { _sink->isOpen = false; }
  ErrorScope(const ErrorScope&) = delete;
  ErrorScope& operator=(const ErrorScope&) = delete;

  // Calls `action` with this scope current, and gives what it returns.
  template <class Action>
  decltype(auto) Run(Action&& action) const {
    const detail::CurrentErrorSink current(_sink);
    return std::forward<Action>(action)();
  }

  // Null until an error is caught.
  [[nodiscard]] const std::exception_ptr& error() const { return _sink->error; }

 private:
  std::shared_ptr<detail::ErrorSink> _sink = std::make_shared<detail::ErrorSink>();
};

}  // namespace tasks
