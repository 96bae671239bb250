#pragma once

#include "platform/core/delegate.h"
#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"

namespace tasks {

// Tweens are never recycled, and log nothing but errors.
struct TweenSettings {
  // An exception from a tween's callback is logged and ends the tween, instead of failing it.
  bool safeMode = false;
};

void InitTweens(TweenSettings settings);

// Calls `onValue` once a frame, from the next one on, with a number that moves evenly from `from`
// to `to`. The last call passes exactly `to`.
Task<> Tween(float from, float to, float seconds, core::Action<float> onValue,
             TimeMode mode = TimeMode::Scaled, CancellationToken token = CancellationToken());

}  // namespace tasks
