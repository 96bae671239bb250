#pragma once

#include <chrono>

#include "platform/tasks/cancellation.h"
#include "platform/tasks/coroutine.h"

namespace tasks {

enum class TimeMode { Scaled, Unscaled };

// A wait that the frame loop ends, after the updates of a later frame than the one it began in.
// When its token is cancelled it ends in the next frame, by throwing OperationCanceledError.
class [[nodiscard]] FrameWait : public detail::Waiter {
 public:
  FrameWait(double seconds, TimeMode mode, CancellationToken token);

  [[nodiscard]] bool isOver() const { return *_clock >= _deadline || _token.isCancelled(); }

  [[nodiscard]] bool await_ready() const { return false; }

  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    WaitForLaterFrame(handle.promise());
  }

  void await_resume() const { _token.ThrowIfCancelled(); }

 private:
  void WaitForLaterFrame(detail::Coroutine& coroutine);

  const double* _clock;
  double _deadline;
  CancellationToken _token;
};

inline FrameWait NextFrame(CancellationToken token = CancellationToken()) {
  return FrameWait(0, TimeMode::Unscaled, std::move(token));
}

inline FrameWait Delay(std::chrono::duration<double> duration, TimeMode mode,
                       CancellationToken token = CancellationToken()) {
  return FrameWait(duration.count(), mode, std::move(token));
}

}  // namespace tasks
