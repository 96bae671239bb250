#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace player {

enum class ExitCode { Success = 0, GameDidNotRun = 1, BadCommandLine = 2, Unanswered = 3 };

// A button of a message box.
enum class Answer { Ok, Cancel };

[[nodiscard]] std::string_view ToString(Answer answer);
[[nodiscard]] std::optional<Answer> ParseAnswer(std::string_view text);

// What the command line asks for.
struct Options {
  // The program's path first.
  std::vector<std::string> commandLine;

  std::filesystem::path app;
  std::filesystem::path data;
  std::optional<std::string> versionUrl;
  bool headless = false;
  std::optional<int> frames;
  std::optional<std::chrono::duration<double>> timeout;
  // Those that have not been used yet.
  std::deque<Answer> answers;

  // Prints the help or an error instead when the command line calls for it.
  [[nodiscard]] static std::variant<Options, ExitCode> Parse(std::vector<std::string> commandLine);

  // The command line of a player that goes on where this one stops, `elapsed` after its start.
  [[nodiscard]] std::vector<std::string> RestartCommandLine(
      std::chrono::duration<double> elapsed) const;
};

}  // namespace player
