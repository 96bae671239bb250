#include "player/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <iostream>

namespace player {
namespace {

constexpr const char* kEraseLine = "\r\x1B[K";
// A status that wrapped could not be erased.
constexpr const char* kWrapOff = "\x1B[?7l";
constexpr const char* kWrapOn = "\x1B[?7h";

// One line, in which a line end shows as " / ". A terminal obeys the second set of controls, U+0080
// to U+009F, in UTF-8 too.
std::string Printable(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (byte == '\n') {
      printable += " / ";
      continue;
    }
    if (byte < ' ' || byte == 0x7F) continue;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      ++at;
      continue;
    }
    printable += text[at];
  }
  return printable;
}

}  // namespace

Terminal::Terminal() : _canRedraw(isatty(STDOUT_FILENO)), _canAsk(isatty(STDIN_FILENO)) {}

Terminal::~Terminal() { EraseStatus(); }

void Terminal::Print(std::string_view line) {
  const std::lock_guard lock(_mutex);
  EraseStatus();
  std::cout << Printable(line) + '\n' << std::flush;
}

void Terminal::PrintError(std::string_view line) {
  const std::lock_guard lock(_mutex);
  EraseStatus();
  std::cerr << Printable(line) + '\n';
}

void Terminal::ShowStatus(std::string_view line) {
  const std::lock_guard lock(_mutex);
  std::cout << kEraseLine << kWrapOff << Printable(line.substr(0, line.find('\n'))) << kWrapOn
            << std::flush;
  _hasStatus = true;
}

void Terminal::EraseStatus() {
  if (_hasStatus) std::cout << kEraseLine << std::flush;
  _hasStatus = false;
}

std::optional<std::string> Terminal::ReadLine() {
  pollfd input = {.fd = STDIN_FILENO, .events = POLLIN};
  if (!_canAsk || poll(&input, 1, 0) <= 0) return std::nullopt;
  // A terminal delivers one whole line to each read.
  std::array<char, 256> line;
  const ssize_t size = read(STDIN_FILENO, line.data(), line.size());
  _canAsk = size > 0;
  return _canAsk ? std::optional(std::string(line.data(), size)) : std::nullopt;
}

}  // namespace player
