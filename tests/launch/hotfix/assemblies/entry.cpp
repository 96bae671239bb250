#include "foundation/events/event_manager.h"
#include "foundation/state/engine_state.h"
#include "launch/hotfix/game_entry.h"

std::string Combat();

namespace {

// Reports every call to the host as the event "Game".
struct HotfixEngine {
  static void Report(std::string text) { EventManager::Broadcast("Game", std::move(text)); }

  static FrameWork::LaunchRecord LaunchGame(const runtime::Assembly* assembly) {
    const bool isInitialized = EngineState::gameState == EngineState::GameState::Initialized;
    Report(Combat() + ' ' + assembly->name() + (isInitialized ? "" : " too early"));
    auto launch = std::make_shared<AsyncCompleteOperation<bool>>();
    EventManager::Register<bool>("Launched",
                                 [launch](bool result) { launch->SetComplete(result); });
    return launch;
  }

  static void Update() { throw core::InvalidOperationError("thrown by the game"); }
  static void LateUpdate() { Report("late"); }
  static void OnPauseStateChanged(bool paused) { Report(paused ? "pause" : "resume"); }
  static void Destroy() { Report("destroy"); }
};

}  // namespace

KEEL_ASSEMBLY(types) { types.Add(FrameWork::DescribeEntry<HotfixEngine>()); }
