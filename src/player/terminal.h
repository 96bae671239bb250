#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace player {

// The process's standard streams, which may or may not be a terminal. Any thread may print.
// Some of the texts come from servers, so each of them prints as one line: control characters are
// dropped, and a line end shows as " / ".
class Terminal {
 public:
  Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal();

  [[nodiscard]] bool canRedraw() const { return _canRedraw; }

  void Print(std::string_view line);
  void PrintError(std::string_view line);

  // A last line without an end, which whatever is printed next replaces. Needs `canRedraw`.
  void ShowStatus(std::string_view line);

  // Whether somebody can still type. Main thread only, like the next.
  [[nodiscard]] bool canAsk() const { return _canAsk; }
  // A line that was typed, if there is one. Never waits.
  [[nodiscard]] std::optional<std::string> ReadLine();

 private:
  void EraseStatus();

  const bool _canRedraw;
  bool _canAsk;
  std::mutex _mutex;
  bool _hasStatus = false;
};

}  // namespace player
