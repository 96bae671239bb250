#include "platform/engine/console.h"

#include <array>
#include <atomic>
#include <string>

#include "platform/core/error.h"

namespace engine {
namespace {

std::atomic<bool> isEnabled = true;
std::atomic<LogType> filter = LogType::Log;

void Write(LogType type, std::string_view message, std::string_view trace) {
  thread_local bool isWriting = false;
  if (isWriting || !isEnabled || (type > filter && type != LogType::Exception)) return;
  isWriting = true;
  try {
    Console::onMessageThreaded()(message, trace, type);
  } catch (...) {  // NOLINT(bugprone-empty-catch): there is nowhere left to report it.
  }
  isWriting = false;
}

void WriteException(const core::ErrorReport& report, Console::Where where) {
  const std::string logged = core::TraceLine(where);
  Write(LogType::Exception, report.summary,
        report.trace.empty() ? logged : report.trace + "\n " + logged);
}

}  // namespace

std::string_view ToString(LogType type) {
  constexpr std::array kNames = {"Error", "Assert", "Warning", "Log", "Exception"};
  return kNames.at(static_cast<std::size_t>(type));
}

void Console::Log(std::string_view message, Where where) {
  Write(LogType::Log, message, core::TraceLine(where));
}

void Console::LogWarning(std::string_view message, Where where) {
  Write(LogType::Warning, message, core::TraceLine(where));
}

void Console::LogError(std::string_view message, Where where) {
  Write(LogType::Error, message, core::TraceLine(where));
}

void Console::LogException(const std::exception& error, Where where) {
  WriteException(core::ErrorReport::Of(error), where);
}

void Console::LogException(const std::exception_ptr& error, Where where) {
  WriteException(core::ErrorReport::Of(error), where);
}

Console::MessageEvent& Console::onMessageThreaded() {
  // Never destroyed: other threads and static objects may log until the process ends.
  static auto& event = *new MessageEvent;
  return event;
}

void Console::SetEnabled(bool enabled) { isEnabled = enabled; }

void Console::SetFilter(LogType mostDetailed) { filter = mostDetailed; }

}  // namespace engine
