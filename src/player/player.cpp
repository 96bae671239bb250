/*
 * Runs one application from start to exit status. Play checks the data folder and constructs the
 * Player, which starts the host, and Run then loads the start scene and paces the frames. Signals,
 * the frame limit, the timeout, an unanswered box and a restart request all end in
 * Application::Quit, which stops the loop. What they leave in _failure, _wantsRestart and
 * _hasGameRun decides the outcome once the loop has ended.
 */
#include "player/player.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "launch/host/game_engine.h"
#include "platform/core/scope_exit.h"
#include "platform/desktop/window/alert.h"
#include "platform/engine/settings.h"
#include "player/desktop_java.h"
#include "player/headless_mirror.h"
#include "player/start_scene.h"
#include "player/window_frontend.h"

namespace player {
namespace {

constexpr int kDefaultFrameRate = 60;
constexpr const char* kTimeRanOut = "the time ran out";

// Setting this is all the signal handler does. QuitWhenDue reads it after each frame, and Run
// reads it again to drop a restart.
std::atomic<bool> isInterrupted = false;

// A reader of the output that went away makes writes fail rather than end the player before its
// shutdown. SIGPIPE gets a handler instead of being ignored, so that started programs have it back.
void WatchSignals() {
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { isInterrupted = true; });
  std::signal(SIGPIPE, [](int) {});
}

// A target of zero or below falls back to the default: 60 frames a second give 16,666,666 ns. The
// target is read anew for each frame, so the application can change it while it runs.
std::chrono::nanoseconds FrameTime() {
  const int target = engine::Application::targetFrameRate;
  return std::chrono::nanoseconds(std::chrono::seconds(1)) /
         (target > 0 ? target : kDefaultFrameRate);
}

void ReportStartFailure(const std::string& reason, bool withWindow,
                        std::optional<std::chrono::milliseconds> timeLeft) {
  // No Player exists when the start has failed, so this needs a Terminal of its own.
  Terminal terminal;
  terminal.PrintError(core::Format("keel-player: {0}", reason));
  if (!withWindow) return;
  try {
    if (!desktop::ShowAlert("The application cannot start", reason, timeLeft)) {
      terminal.PrintError(core::Format("keel-player: {0}", kTimeRanOut));
    }
  } catch (const core::Error& error) {
    terminal.PrintError(core::Format("keel-player: {0}", error.what()));
  }
}

// The data folder is made when it is missing, but nothing can make one where a file, a device or a
// link that leads nowhere stands, or where one stands in place of a folder above it.
void ExpectRoomForFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  // Climbs from the folder towards the root and stops at the first level that exists. If /srv/game
  // is a file, then /srv/game/save is refused with "/srv/game is a file". A level whose status
  // cannot be read counts as absent, and the climb goes on.
  std::error_code ignored;
  const fs::path whole = fs::absolute(folder, ignored).lexically_normal();
  for (fs::path level = whole; !level.empty(); level = level.parent_path()) {
    const fs::file_status status = fs::status(level, ignored);
    if (fs::is_directory(status)) return;
    // status follows links and symlink_status does not, so a link without a target is found only
    // by the second.
    if (fs::exists(fs::symlink_status(level, ignored))) {
      const char* what = !fs::exists(status)           ? "a link that leads nowhere"
                         : fs::is_regular_file(status) ? "a file"
                         : fs::is_character_file(status) || fs::is_block_file(status)
                             ? "a device"
                             : "not a folder";
      const std::string reason = level == whole ? core::Format("it is {0}", what)
                                                : core::Format("{0} is {1}", level.string(), what);
      throw core::IoError(
          core::Format("--data: {0} cannot be a folder: {1}", folder.string(), reason));
    }
    // The root is its own parent, so without this the loop would not end there.
    if (level == level.parent_path()) return;
  }
}

bool IsGameRunning() {
  // The order matters: instance() is reached only after HasInstance() has confirmed that there is
  // one.
  return !GameEngine::gameDestroyed() && GameEngine::HasInstance() &&
         GameEngine::instance()->isEnabled();
}

}  // namespace

Player::Outcome Player::Play(Options options) {
  const Clock::time_point startedAt = Clock::now();
  // This and the timeout are taken out before the options are moved into the Player, because the
  // handler below still needs them.
  const bool withWindow = HasWindow(options);
  const std::optional<std::chrono::duration<double>> timeout = options.timeout;
  std::optional<Player> player;
  try {
    ExpectRoomForFolder(options.data);
    player.emplace(std::move(options));
  } catch (const core::Error& error) {
    std::optional<std::chrono::milliseconds> timeLeft;
    if (timeout) {
      // Rounding up keeps a remainder such as 0.4 ms from turning into no time at all.
      timeLeft =
          std::chrono::ceil<std::chrono::milliseconds>(*timeout - (Clock::now() - startedAt));
    }
    ReportStartFailure(error.what(), withWindow, timeLeft);
    return {ExitCode::GameDidNotRun};
  }
  // Outside the try block, so an error during the run goes to the caller and is not reported as a
  // failed start.
  return player->Run();
}

// The order of the members counts. The subscription comes before the host, so problems during the
// host's start are printed, and the terminal comes before both. Destruction runs the other way, so
// the terminal outlives whatever prints to it.
Player::Player(Options options)
    : _options(std::move(options)),
      _printing(engine::Console::onMessageThreaded().Subscribe({this, &Player::PrintProblem})),
      _host({.dataPath = _options.app,
             .persistentDataPath = _options.data,
             .commandLine = _options.commandLine}) {
  if (_options.versionUrl) engine::Settings::Override("patchServerUrl", *_options.versionUrl);
}

Player::Outcome Player::Run() {
  WatchSignals();
  InstallDesktopJava([this](bool launchesAgain) {
    _wantsRestart = launchesAgain;
    engine::Application::Quit();
  });
  const std::unique_ptr<Frontend> frontend = CreateFrontend();
  // Declared after the frontend and so run before its destruction: the host shuts down while the
  // frontend still exists. It also covers an exception from the scene or a frame.
  const core::ScopeExit shutDown([this] { _host.Shutdown(); });
  LoadStartScene(hasWindow());

  // A late frame is not made up for by hurrying the next ones.
  for (auto due = Clock::now(); !engine::Application::isQuitting();
       due = std::max(due + FrameTime(), Clock::now())) {
    // With 16.7 ms frames, one that takes 40 ms makes the next due at 40 ms rather than 16.7, so
    // it starts at once and no backlog builds up.
    std::this_thread::sleep_until(due);
    RunFrame();
    QuitWhenDue();
    if (!engine::Application::isQuitting()) frontend->Poll();
  }

  // A failure outranks a restart, and an interrupt cancels the restart.
  if (_failure) return {*_failure};
  if (_wantsRestart && !isInterrupted) {
    _terminal.Print("restarting");
    return {.restart = _options.RestartCommandLine(Clock::now() - _startedAt)};
  }
  return {_hasGameRun ? ExitCode::Success : ExitCode::GameDidNotRun};
}

bool Player::HasWindow(const Options& options) {
  return !options.headless && desktop::HasDisplay();
}

std::unique_ptr<Frontend> Player::CreateFrontend() {
  if (hasWindow()) return std::make_unique<WindowFrontend>(_host);
  const auto onUnanswered = [this](std::string_view why) { Fail(ExitCode::Unanswered, why); };
  return std::make_unique<HeadlessMirror>(_terminal, _options.answers, onUnanswered);
}

void Player::RunFrame() {
  // Counted before the host's frame, so the frame in which the game starts is not included. If it
  // starts in frame 10, --frames 2 quits after frame 12, and --frames 0 after frame 10.
  if (IsGameRunning()) ++_gameFrames;
  _host.RunFrame();
  // Stays true once set, so a game that has been destroyed by the time of the exit still counts as
  // having run.
  _hasGameRun = _hasGameRun || IsGameRunning();
}

void Player::QuitWhenDue() {
  // Keeps a timeout from turning a quit that is already under way into a failure.
  if (engine::Application::isQuitting()) return;
  if (isInterrupted || (_hasGameRun && _options.frames && _gameFrames >= *_options.frames)) {
    engine::Application::Quit();
  } else if (_options.timeout && Clock::now() - _startedAt >= *_options.timeout) {
    Fail(ExitCode::GameDidNotRun, kTimeRanOut);
  }
}

void Player::Fail(ExitCode exitCode, std::string_view reason) {
  _terminal.PrintError(core::Format("keel-player: {0}", reason));
  // Run returns this status after the loop, whatever else has been recorded.
  _failure = exitCode;
  engine::Application::Quit();
}

// The run log has the information lines and the traces.
void Player::PrintProblem(std::string_view message, std::string_view /*trace*/,
                          engine::LogType type) {
  if (type == engine::LogType::Log) return;
  // Every type other than Log and Warning is printed as an error.
  _terminal.PrintError(
      core::Format("{0}: {1}", type == engine::LogType::Warning ? "warning" : "error", message));
}

}  // namespace player
