#include "launch/hotfix/entry_binding.h"

#include "foundation/state/engine_state.h"
#include "platform/tasks/error_scope.h"
#include "platform/tasks/waits.h"

namespace FrameWork {
namespace {

core::InvalidOperationError LaunchFailure(std::string_view module, std::exception_ptr cause) {
  return core::InvalidOperationError(
      core::Format("{0}.LaunchGame of the module {1} failed", kEntryTypeName, module),
      std::move(cause));
}

template <class Signature>
core::Delegate<Signature> Bind(const EntryLookup& getMethod, std::string_view name) {
  const core::Method* method = getMethod(name);
  if (!method) {
    throw core::InvalidOperationError(
        core::Format("The game logic has no static method {0}.{1}", kEntryTypeName, name));
  }
  return method->AsDelegate<Signature>();
}

}  // namespace

LaunchRecord BindAndLaunch(const core::Type* entryType, const EntryLookup& getMethod,
                           const EntryCallback& entryCallback, const runtime::Assembly* assembly,
                           std::string_view module) {
  if (!entryType && module.empty()) {
    throw core::InvalidOperationError(
        core::Format("No game logic is loaded, so there is no type {0} to launch", kEntryTypeName));
  }
  if (!entryType) {
    throw core::InvalidOperationError(core::Format(
        "The module {0} registers no type {1}. Its KEEL_ASSEMBLY block must register it, with "
        "types.Add(FrameWork::DescribeEntry<{1}>()) from launch/hotfix/game_entry.h",
        module, kEntryTypeName));
  }
  const auto launch = Bind<LaunchRecord(const runtime::Assembly*)>(getMethod, "LaunchGame");
  const auto update = Bind<void()>(getMethod, "Update");
  const auto lateUpdate = Bind<void()>(getMethod, "LateUpdate");
  const auto pause = Bind<void(bool)>(getMethod, "OnPauseStateChanged");
  const auto destroy = Bind<void()>(getMethod, "Destroy");

  if (entryCallback) entryCallback(update, lateUpdate, destroy, pause);
  EngineState::gameState = EngineState::GameState::Initialized;
  LaunchRecord record;
  try {
    record = launch(assembly);
  } catch (...) {
    throw LaunchFailure(module, std::current_exception());
  }
  if (!record) throw core::NullReferenceError("LaunchGame returned no completion record");
  return record;
}

tasks::Task<bool> Launch(const core::Type* entryType, EntryLookup getMethod,
                         EntryCallback entryCallback, const runtime::Assembly* assembly,
                         std::string module) {
  const tasks::ErrorScope launchErrors;
  const LaunchRecord launch = launchErrors.Run(
      [&] { return BindAndLaunch(entryType, getMethod, entryCallback, assembly, module); });
  while (launch->Poll()) {
    if (launchErrors.error()) throw LaunchFailure(module, launchErrors.error());
    co_await tasks::NextFrame();
  }
  co_return launch->Current();
}

}  // namespace FrameWork
