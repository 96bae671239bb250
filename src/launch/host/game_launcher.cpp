#include "launch/host/game_launcher.h"

#include "foundation/logging/game_logger.h"
#include "launch/host/game_engine.h"
#include "launch/host/game_loader_processor.h"

void GameLauncher::Awake() {
  GameLoaderProcessor::current().Start();
  engine::Guarded([] { GameLogger::instance().Start(); });
  GameEngine::StartUp();
}
