#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// Whether this build keeps the start-up trace lines.
#ifdef LOG_TRACE
inline constexpr bool kLogTrace = true;
#else
inline constexpr bool kLogTrace = false;
#endif

// The start-up stopwatch. Main thread only.
class GameLoaderProcessor {
 public:
  // Created at the first read, without a timer.
  [[nodiscard]] static GameLoaderProcessor& current();
  // Forgets `current`.
  static void Dispose();

  // Starts a new timer.
  void Start();
  // Stops the timer, which keeps its reading.
  void Reset();

  // Seconds, in whole milliseconds. -1 without a timer.
  [[nodiscard]] float costTime() const;

  // Logs the message with the time so far, in trace builds.
  static void Log(std::string_view msg) {
    if constexpr (kLogTrace) current().LogWithTime(msg);
  }

 private:
  struct Timer {
    std::chrono::steady_clock::time_point startedAt;
    std::optional<std::chrono::steady_clock::time_point> stoppedAt;
  };

  void LogWithTime(std::string_view msg) const;

  std::optional<Timer> _loadingTimer;
};

// The counterpart for native start-up code, which has nothing to record.
class GameLoaderProcessorNative {
 public:
  static void Log(std::string_view /*msg*/) {}
};
