/*
 * Stores each console message with its type under a mutex, because messages may arrive on any
 * thread. The queries all filter that one list through Of and return copies, which later messages
 * do not change.
 */
#include "support/console_capture.h"

#include <algorithm>

using engine::LogType;

ConsoleCapture::ConsoleCapture()
    : _subscription(
          engine::Console::onMessageThreaded().Subscribe({this, &ConsoleCapture::Record})) {}

// Failed assertions count as problems too.
ConsoleCapture::Messages ConsoleCapture::problems() const {
  return Of({LogType::Error, LogType::Assert, LogType::Exception});
}

ConsoleCapture::Messages ConsoleCapture::all() const {
  return Of({LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception});
}

void ConsoleCapture::Clear() {
  const std::lock_guard lock(_mutex);
  _entries.clear();
}

void ConsoleCapture::Record(std::string_view message, std::string_view, LogType type) {
  const std::lock_guard lock(_mutex);
  _entries.emplace_back(type, message);
}

ConsoleCapture::Messages ConsoleCapture::Of(std::initializer_list<LogType> types) const {
  const std::lock_guard lock(_mutex);
  Messages messages;
  // Keeps the order of arrival, whatever the order of `types`.
  for (const auto& [type, message] : _entries) {
    if (std::ranges::find(types, type) != types.end()) messages.push_back(message);
  }
  return messages;
}
