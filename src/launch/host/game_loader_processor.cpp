#include "launch/host/game_loader_processor.h"

#include "platform/core/format.h"
#include "platform/engine/console.h"

using std::chrono::steady_clock;

GameLoaderProcessor& GameLoaderProcessor::current() {
  static GameLoaderProcessor processor;
  return processor;
}

void GameLoaderProcessor::Dispose() { current() = GameLoaderProcessor(); }

void GameLoaderProcessor::Start() { _loadingTimer = Timer{.startedAt = steady_clock::now()}; }

void GameLoaderProcessor::Reset() {
  if (_loadingTimer && !_loadingTimer->stoppedAt) _loadingTimer->stoppedAt = steady_clock::now();
}

float GameLoaderProcessor::costTime() const {
  if (!_loadingTimer) return -1;
  const auto elapsed =
      _loadingTimer->stoppedAt.value_or(steady_clock::now()) - _loadingTimer->startedAt;
  return static_cast<float>(std::chrono::floor<std::chrono::milliseconds>(elapsed).count()) / 1000;
}

void GameLoaderProcessor::LogWithTime(std::string_view msg) const {
  if (!_loadingTimer) return;
  engine::Console::Log(core::Format("[GameLoader][{0}], at time {1}", msg, costTime()));
}
