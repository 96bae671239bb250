#include "launch/hotfix/hotfix_loader.h"

#include <array>

#include "foundation/awaitables/async_complete_extensions.h"
#include "launch/hotfix/native_resource_engine.h"
#include "platform/engine/console.h"

namespace FrameWork {
namespace {

struct LogicAssembly {
  std::string_view asset;
  std::string_view jobName;
  std::string_view whenCancelled;
};

}  // namespace

tasks::Task<bool> HotfixLoader::LoadRuntime(tasks::CancellationToken token) {
  InitAotTypes();
  if (token.isCancelled()) co_return false;

  const auto exitHandle = std::make_shared<AsyncCompleteOperation<>>();
  const auto queue = std::make_shared<WorkQueue<WorkItem>>();
  try {
    StartThreads(exitHandle, queue);
    co_return co_await LoadAll(exitHandle, queue, token);
  } catch (...) {
    engine::Console::LogException(std::current_exception());
    co_return AbortLoadRuntime(exitHandle, "Hotfix runtime load failed with exception.");
  }
}

tasks::Task<bool> HotfixLoader::LoadAll(ExitHandle exitHandle, Queue queue,
                                        tasks::CancellationToken token) {
  static constexpr std::array<LogicAssembly, 4> kLogicAssemblies = {{
      {ProtoDlls, "PBLib.dll", "Hotfix runtime load canceled after Proto dll loading."},
      {ConfigDlls, "DataBase.dll", "Hotfix runtime load canceled after Config dll loading."},
      {BattleDlls, "Combat.dll", "Hotfix runtime load canceled after Battle dll loading."},
      {GameDlls, "Hotfix.dll", "Hotfix runtime load canceled before entry assembly is ready."},
  }};

  LoadAsset(AotDlls);
  for (const LogicAssembly& logic : kLogicAssemblies) LoadAsset(logic.asset);

  const bool hasMetadata = co_await LoadAot(queue, token);
  if (!hasMetadata || token.isCancelled()) {
    co_return AbortLoadRuntime(exitHandle, "Hotfix runtime load aborted during AOT loading.");
  }

  const auto record = std::make_shared<AsyncCompleteOperation<LoadResult>>();
  for (const LogicAssembly& logic : kLogicAssemblies) {
    WorkItem item = {.name = std::string(logic.jobName), .operation = record};
    item.bytes = co_await AwaitDll(logic.asset, token);
    if (!ValidateDllBytes(logic.asset, item.bytes)) co_return AbortLoadRuntime(exitHandle, "");

    record->Reset();
    co_await LoadDll(queue, std::move(item));
    const LoadResult result = co_await AsyncCompleteExtensions::WaitResult(record, token);
    if (result.second != runtime::LoadCode::Ok) {
      co_return AbortLoadRuntime(exitHandle, record->error);
    }
    if (logic.asset == GameDlls) assembly = result.first;
    if (token.isCancelled()) co_return AbortLoadRuntime(exitHandle, logic.whenCancelled);
  }
  exitHandle->isDone = true;
  co_return true;
}

void HotfixLoader::LoadAsset(std::string_view dllPath) {
  const auto onLoaded = [dllPath, arrivals = _loadDlls](
                            const std::shared_ptr<NativeResourceEngine::HotfixCodeAsset>& asset) {
    core::Bytes bytes;
    if (asset && asset->textAsset) bytes = asset->textAsset->bytes();
    if (asset) asset->Release();
    if (bytes.empty()) {
      engine::Console::LogError(
          core::Format(asset ? "Hotfix dll bytes is empty: {0}, assetPath: {1}"
                             : "Hotfix dll asset is null: {0}, assetPath: {1}",
                       dllPath, NativeResourceEngine::GetHotfixAssetPath(dllPath)));
    }
    arrivals->try_emplace(dllPath, std::move(bytes));
  };
  NativeResourceEngine::LoadHotfixTextAsset(std::string(dllPath), onLoaded);
}

tasks::Task<core::Bytes> HotfixLoader::AwaitDll(std::string_view dllPath,
                                                tasks::CancellationToken token) {
  core::Bytes bytes = co_await AwaitArrival(dllPath, token);
  if (bytes.empty()) {
    engine::Console::LogError(
        core::Format("Hotfix dll load failed with empty bytes: {0}", dllPath));
  }
  co_return bytes;
}

// Takes the bytes out of the map, so that an image is not held a second time while it loads.
tasks::Task<core::Bytes> HotfixLoader::AwaitArrival(std::string_view dllPath,
                                                    tasks::CancellationToken token) {
  while (!token.isCancelled() && !_loadDlls->contains(dllPath)) co_await tasks::NextFrame(token);
  const auto arrival = _loadDlls->extract(dllPath);
  co_return arrival ? std::move(arrival.mapped()) : core::Bytes();
}

bool HotfixLoader::ValidateDllBytes(std::string_view dllPath, core::ByteView bytes) {
  if (!bytes.empty()) return true;
  engine::Console::LogError(
      core::Format("Hotfix dll bytes unavailable, abort loading: {0}", dllPath));
  return false;
}

bool HotfixLoader::AbortLoadRuntime(const ExitHandle& exitHandle, std::string_view message) {
  if (!message.empty()) engine::Console::LogError(message);
  exitHandle->isDone = true;
  return false;
}

tasks::Task<bool> HotfixLoader::LoadEntries(EntryCallback entryCallback) {
  const EntryLookup getMethod(this, &HotfixLoader::GetMethod);
  const core::Type* entry = assembly ? assembly->FindType(entryClassName) : nullptr;
  const std::string module = assembly ? assembly->name() : "";
  const tasks::Task<bool> launch = Launch(entry, getMethod, entryCallback, assembly, module);
  co_return co_await launch;
}

const core::Method* HotfixLoader::GetMethod(std::string_view method) const {
  const core::Type* entry = assembly ? assembly->FindType(entryClassName) : nullptr;
  return entry ? entry->FindStaticMethod(method) : nullptr;
}

}  // namespace FrameWork
