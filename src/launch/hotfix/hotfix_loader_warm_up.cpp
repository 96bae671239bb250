#include <cstdint>

#include "foundation/awaitables/async_complete_extensions.h"
#include "foundation/state/engine_state.h"
#include "launch/hotfix/hotfix_loader.h"

namespace FrameWork {
namespace {

// Nobody completes the record, so both waits last until the host shuts down.
template <class Result>
void WarmUpWaits() {
  const auto record = std::make_shared<AsyncCompleteOperation<Result>>();
  AsyncCompleteExtensions::WaitComplete(record).Forget();
  AsyncCompleteExtensions::WaitResult(record).Forget();
}

}  // namespace

// Uses once each generic form that the game logic expects to find compiled in this library.
void HotfixLoader::InitAotTypes() {
  WarmUpWaits<bool>();
  WarmUpWaits<std::uint32_t>();
  WarmUpWaits<std::int32_t>();
  WarmUpWaits<EngineState::GameState>();
  WarmUpWaits<std::shared_ptr<core::Object>>();
  StartGameInner(nullptr, StartGame(nullptr)).Forget();
}

// These two do nothing; they have the shapes of a game's launch.
LaunchRecord HotfixLoader::StartGame(const runtime::Assembly* /*gameAssembly*/) { return nullptr; }

tasks::Task<> HotfixLoader::StartGameInner(const runtime::Assembly* /*gameAssembly*/,
                                           LaunchRecord /*loader*/) {
  co_return;
}

}  // namespace FrameWork
