/*
 * Keeps one process-wide state: the frame clocks, two lists of waiting coroutines and a queue of
 * posted actions. BeginFrame advances the clocks and moves the later list into this frame's list;
 * ResumeWaits then works through that list, resuming the waits that are over and putting the rest
 * back. New waits join the later list, so a coroutine that waits again while it is being resumed
 * is not looked at twice in a frame. Only the queue has a lock; the clocks and the lists belong to
 * the main thread.
 */
#include "platform/tasks/scheduler.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/tasks/waits.h"

namespace tasks {
namespace {

// Frame times are summed, so a deadline that falls exactly on a frame can miss it by a rounding.
constexpr double kDeadlineTolerance = 1e-6;

void PrintError(const std::exception_ptr& error) {
  std::fprintf(stderr, "%s\n", core::ErrorReport::Of(error).ToString().c_str());
}

struct State {
  FrameTime frameTime;
  core::IntrusiveList<detail::Waiter> waitsOfThisFrame;
  core::IntrusiveList<detail::Waiter> waitsOfLaterFrames;
  std::atomic<void (*)(const std::exception_ptr&)> errorHandler;

  std::mutex postedMutex;
  std::vector<core::Action<>> posted;
};

// Never destroyed: other threads and static objects may use it until the process ends.
State& TheState() {
  static auto& state = *new State;
  return state;
}

// Empties the queue under the lock but lets the caller run the actions without it. An action may
// therefore call Post without a deadlock, and what it posts waits for the next call.
std::vector<core::Action<>> TakePosted() {
  State& state = TheState();
  const std::lock_guard lock(state.postedMutex);
  return std::exchange(state.posted, {});
}

}  // namespace

FrameWait::FrameWait(double seconds, TimeMode mode, CancellationToken token)
    : _clock(mode == TimeMode::Scaled ? &TheState().frameTime.time
                                      : &TheState().frameTime.unscaledTime),
      _deadline(*_clock + seconds - kDeadlineTolerance),
      _token(std::move(token)) {}

void FrameWait::WaitForLaterFrame(detail::Coroutine& coroutine) {
  Wait(coroutine, TheState().waitsOfLaterFrames);
}

void Post(core::Action<> action) {
  State& state = TheState();
  const std::lock_guard lock(state.postedMutex);
  state.posted.push_back(std::move(action));
}

const FrameTime& Scheduler::frameTime() { return TheState().frameTime; }

void Scheduler::BeginFrame(double unscaledDeltaTime, double timeScale) {
  State& state = TheState();
  FrameTime& now = state.frameTime;
  ++now.frameCount;
  now.unscaledDeltaTime = unscaledDeltaTime;
  // With a time scale of 0 the scaled clock stands still, so scaled waits hold while unscaled ones
  // go on.
  now.deltaTime = unscaledDeltaTime * timeScale;
  now.unscaledTime += now.unscaledDeltaTime;
  now.time += now.deltaTime;
  state.waitsOfThisFrame.Splice(state.waitsOfLaterFrames);
}

void Scheduler::RunPosted() {
  for (const core::Action<>& action : TakePosted()) {
    try {
      action();
    } catch (...) {
      ReportUnobserved(std::current_exception());
    }
  }
}

void Scheduler::ResumeWaits() {
  State& state = TheState();
  // Either branch has to take the front wait off this list, or the loop would not end.
  while (!state.waitsOfThisFrame.empty()) {
    auto& wait = static_cast<FrameWait&>(state.waitsOfThisFrame.front());
    if (wait.isOver()) {
      wait.Resume();
    } else {
      state.waitsOfLaterFrames.PushBack(wait);
    }
  }
}

void Scheduler::Shutdown() {
  // Coroutines go first, so that actions posted while they are being destroyed are dropped as
  // well.
  detail::Coroutine::StopAll();
  TakePosted();
}

void Scheduler::SetErrorHandler(void (*handler)(const std::exception_ptr&)) {
  TheState().errorHandler = handler;
}

void Scheduler::ReportUnobserved(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledError&) {
    return;
  } catch (...) {
    // Loaded once, so a handler that is changed from another thread cannot differ between the test
    // and the call.
    const auto handler = TheState().errorHandler.load();
    (handler ? handler : PrintError)(error);
  }
}

}  // namespace tasks
