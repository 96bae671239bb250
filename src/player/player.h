#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/subscription.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"
#include "player/frontend.h"
#include "player/options.h"
#include "player/terminal.h"

namespace player {

// One run of an application, from its start scene to its shutdown. There is one in a process.
class Player {
 public:
  struct Outcome {
    ExitCode exitCode = ExitCode::Success;
    // When the application asked to be started again: the command line to do that with.
    std::vector<std::string> restart;
  };

  // Starts the application and runs it. When it cannot start, this prints why, shows it in a box
  // as well when there is a display, until OK is pressed or the time runs out, and ends with
  // GameDidNotRun.
  [[nodiscard]] static Outcome Play(Options options);

  // Throws core::Error when the application cannot start.
  explicit Player(Options options);

  // Runs frames until the application quits. SIGINT and SIGTERM make it quit.
  [[nodiscard]] Outcome Run();

 private:
  using Clock = std::chrono::steady_clock;

  [[nodiscard]] bool hasWindow() const { return HasWindow(_options); }
  [[nodiscard]] static bool HasWindow(const Options& options);
  [[nodiscard]] std::unique_ptr<Frontend> CreateFrontend();
  void RunFrame();
  void QuitWhenDue();
  void Fail(ExitCode exitCode, std::string_view reason);
  void PrintProblem(std::string_view message, std::string_view trace, engine::LogType type);

  const Clock::time_point _startedAt = Clock::now();
  Options _options;
  Terminal _terminal;
  core::Subscription _printing;
  engine::Host _host;

  bool _hasGameRun = false;
  std::int64_t _gameFrames = 0;
  bool _wantsRestart = false;
  std::optional<ExitCode> _failure;
};

}  // namespace player
