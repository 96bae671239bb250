#pragma once

#include <atomic>
#include <memory>
#include <source_location>

#include "platform/core/error.h"

namespace tasks {

// Ends a wait whose token was cancelled. When it ends a task that nobody awaits it is not logged.
struct OperationCanceledError : core::Error {
  explicit OperationCanceledError(std::source_location where = std::source_location::current())
      : Error("The operation was canceled.", nullptr, where) {}
};

// Lets work see that it is no longer wanted, on any thread. The default one is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;

  [[nodiscard]] bool isCancelled() const { return _flag && _flag->load(); }

  void ThrowIfCancelled() const {
    if (isCancelled()) throw OperationCanceledError();
  }

 private:
  friend class CancellationSource;

  std::shared_ptr<const std::atomic<bool>> _flag;
};

// Copies share one state. Destroying a source does not cancel it.
class CancellationSource {
 public:
  [[nodiscard]] CancellationToken token() const {
    CancellationToken token;
    token._flag = _flag;
    return token;
  }

  [[nodiscard]] bool isCancelled() const { return _flag->load(); }

  // Runs nobody's code: waits notice it in the frame loop.
  void Cancel() { _flag->store(true); }

 private:
  std::shared_ptr<std::atomic<bool>> _flag = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tasks
