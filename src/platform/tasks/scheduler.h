#pragma once

#include <exception>

#include "platform/core/delegate.h"

namespace tasks {

// The clocks of the current frame, in seconds. They stand still during a frame.
struct FrameTime {
  int frameCount = 0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
};

// Runs `action` on the main thread at the beginning of the next frame. Any thread may call this;
// actions keep their order. An exception from one is logged.
void Post(core::Action<> action);

// What the frame loop calls to move waiting coroutines on. Main thread only.
class Scheduler {
 public:
  [[nodiscard]] static const FrameTime& frameTime();

  static void BeginFrame(double unscaledDeltaTime, double timeScale);
  static void RunPosted();

  // Resumes the waits that are over and began before this frame.
  static void ResumeWaits();

  // Destroys the coroutines that still wait, and drops the actions that were posted.
  static void Shutdown();

  // Where errors go that nobody awaits; without a handler, to the standard error stream.
  static void SetErrorHandler(void (*handler)(const std::exception_ptr&));
  // Passes the error on to the handler, unless it is a cancellation.
  static void ReportUnobserved(const std::exception_ptr& error);
};

}  // namespace tasks
