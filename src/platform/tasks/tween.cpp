/*
 * Runs a tween as a coroutine that adds up the frames' deltas and passes an interpolated value to
 * the callback until the time is up.
 */
#include "platform/tasks/tween.h"

#include <cmath>

#include "platform/tasks/scheduler.h"

namespace tasks {
namespace {

TweenSettings tweenSettings;

}  // namespace

void InitTweens(TweenSettings settings) { tweenSettings = settings; }

Task<> Tween(float from, float to, float seconds, core::Action<float> onValue, TimeMode mode,
             CancellationToken token) {
  const FrameTime& now = Scheduler::frameTime();
  double elapsed = 0;
  for (bool isOver = false; !isOver;) {
    co_await NextFrame(token);
    elapsed += mode == TimeMode::Scaled ? now.deltaTime : now.unscaledDeltaTime;
    // The negated comparison also ends the tween at once when `seconds` is zero, negative or NaN,
    // so the division below is not reached.
    isOver = !(static_cast<float>(elapsed) < seconds);
    try {
      onValue(isOver ? to : std::lerp(from, to, static_cast<float>(elapsed) / seconds));
    } catch (...) {
      if (!tweenSettings.safeMode) throw;
      Scheduler::ReportUnobserved(std::current_exception());
      isOver = true;
    }
  }
}

}  // namespace tasks
