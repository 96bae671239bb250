#pragma once

#include <atomic>
#include <chrono>

#include "platform/engine/clock.h"

// A clock that moves only when a test says so. It starts at 2031-02-03 04:05:06.007 UTC.
class ManualClock : public engine::Clock {
 public:
  void Advance(std::chrono::nanoseconds time) { _elapsed += time.count(); }

  [[nodiscard]] std::chrono::nanoseconds Steady() const override {
    return std::chrono::nanoseconds(_elapsed);
  }

  [[nodiscard]] std::chrono::system_clock::time_point Wall() const override {
    using namespace std::chrono;
    return sys_days(2031y / February / 3) + 4h + 5min + 6s + 7ms + Steady();
  }

 private:
  std::atomic<std::chrono::nanoseconds::rep> _elapsed = 0;
};
