#include "platform/engine/console.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>

#include "platform/core/error.h"

namespace engine {
namespace {

std::atomic<bool> isEnabled = true;
std::atomic<LogType> filter = LogType::Log;

// Paths deep in a folder make lines of tens of thousands of characters, of which the two ends say
// what went wrong and where.
constexpr std::size_t kMaxProblemLine = 999;
constexpr std::size_t kKeptAtEachEnd = 480;
constexpr std::string_view kCut = " … ";

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Cuts each line that is too long in its middle, between whole characters.
std::string ShortenLines(std::string_view text) {
  std::string shortened;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (line.size() <= kMaxProblemLine) {
      shortened += line;
    } else {
      std::size_t head = kKeptAtEachEnd;
      while (head > 0 && IsContinuationByte(line[head])) --head;
      std::size_t tail = line.size() - kKeptAtEachEnd;
      while (tail < line.size() && IsContinuationByte(line[tail])) ++tail;
      shortened.append(line.substr(0, head)).append(kCut).append(line.substr(tail));
    }
    if (end < text.size()) shortened += '\n';
    start = end + 1;
  }
  return shortened;
}

bool HasLongLine(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    if (end - start > kMaxProblemLine) return true;
  }
  return text.size() - start > kMaxProblemLine;
}

void Write(LogType type, std::string_view message, std::string_view trace) {
  thread_local bool isWriting = false;
  if (isWriting || !isEnabled || (type > filter && type != LogType::Exception)) return;
  isWriting = true;
  try {
    // A game's own log lines are its business; a problem's are read by people.
    if (type != LogType::Log && HasLongLine(message)) {
      Console::onMessageThreaded()(ShortenLines(message), trace, type);
    } else {
      Console::onMessageThreaded()(message, trace, type);
    }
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
