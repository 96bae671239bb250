#pragma once

#include <exception>
#include <source_location>
#include <string_view>

#include "platform/core/event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

[[nodiscard]] std::string_view ToString(LogType type);

// Where every message of the process goes. Any thread may log, and logging never throws.
//
// The console stores and prints nothing itself; its listeners do. An entry's stack trace is the
// place that logged it, after the places that raised its exception. A line of any message but a
// plain log that is longer than 999 bytes loses its middle, which " … " marks.
class Console {
 public:
  using Where = std::source_location;
  // Message, stack trace and type.
  using MessageEvent = core::Event<std::string_view, std::string_view, LogType>;

  static void Log(std::string_view message, Where where = Where::current());
  static void LogWarning(std::string_view message, Where where = Where::current());
  static void LogError(std::string_view message, Where where = Where::current());
  static void LogException(const std::exception& error, Where where = Where::current());
  static void LogException(const std::exception_ptr& error, Where where = Where::current());

  // Raised on the thread that logged. What a listener itself logs or throws is dropped.
  [[nodiscard]] static MessageEvent& onMessageThreaded();

  static void SetEnabled(bool enabled);
  // Lets through exceptions, and the types up to this one in the order of LogType.
  static void SetFilter(LogType mostDetailed);
};

// Runs `action`, and logs an exception instead of passing it on.
template <class Action>
void Guarded(Action&& action, Console::Where where = Console::Where::current()) {
  try {
    action();
  } catch (...) {
    Console::LogException(std::current_exception(), where);
  }
}

}  // namespace engine
