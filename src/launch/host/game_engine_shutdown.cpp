#include <utility>

#include "foundation/logging/game_logger.h"
#include "foundation/settings/cache_util.h"
#include "launch/host/game_engine.h"
#include "launch/hotfix/native_resource_engine.h"
#include "platform/rendering/render_pipeline.h"

namespace {

// A failed step is logged, and the later ones still run.
void DestroyStep(const core::Action<>& step) {
  try {
    if (step) step();
  } catch (...) {
    engine::Console::LogError(
        core::Format("error when destroy GameEngine : {0}", std::current_exception()));
  }
}

}  // namespace

void GameEngine::OnApplicationQuit() {
  _destroyed = true;
  _isEnabled = false;
  gameState = GameState::Exited;
  CacheUtil::Save();
  rendering::Graphics::OnApplicationQuit();
  InstanceMono::OnApplicationQuit();
}

void GameEngine::OnDestroy() { Destroy(); }

void GameEngine::Destroy() {
  // Once a later StartUp has replaced this engine, the process-wide state is its successor's.
  if (!isReplaced()) _destroyed = true;
  DestroyStep(std::exchange(_hotfixDestroy, nullptr));
  if (!isReplaced()) {
    DestroyStep(&NativeResourceEngine::Dispose);
    DestroyStep(&GameLogger::Dispose);
  }

  InitEntries(nullptr, nullptr, nullptr, nullptr);
  if (auto source = std::exchange(_tokenSource, std::nullopt)) source->Cancel();
  InstanceMono::Destroy();
  CacheUtil::Save();
  if (!isReplaced() && gameState != GameState::Exited) gameState = GameState::Destroyed;
}
