#pragma once

#include <chrono>

namespace engine {

// The host's source of time. Any thread may read it.
class Clock {
 public:
  virtual ~Clock() = default;

  // Time from an arbitrary origin. It never goes back.
  [[nodiscard]] virtual std::chrono::nanoseconds Steady() const = 0;
  [[nodiscard]] virtual std::chrono::system_clock::time_point Wall() const = 0;

  // The operating system's clocks.
  [[nodiscard]] static const Clock& System();
};

}  // namespace engine
