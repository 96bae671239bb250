#pragma once

#include <memory>

#include "foundation/awaitables/async_complete_operation.h"
#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"

// Waits on a completion record by polling it: inside the call, then once a frame. Cancelling the
// token ends the wait and leaves the record as it is.
class AsyncCompleteExtensions {
 public:
  template <class T>
  static tasks::Task<> WaitComplete(std::shared_ptr<AsyncCompleteOperation<T>> operation,
                                    tasks::CancellationToken token = tasks::CancellationToken()) {
    if (!operation) throw core::NullReferenceError("There is no operation to wait for");
    while (operation->Poll()) co_await tasks::NextFrame(token);
  }

  // Gives the record's target, also after a time-out.
  template <class T>
  static tasks::Task<T> WaitResult(std::shared_ptr<AsyncCompleteOperation<T>> operation,
                                   tasks::CancellationToken token = tasks::CancellationToken()) {
    co_await WaitComplete(operation, token);
    co_return operation->Current();
  }
};
