#pragma once

#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "launch/hotfix/entry_binding.h"
#include "launch/hotfix/work_queue.h"
#include "platform/runtime/metadata.h"
#include "platform/tasks/cancellation.h"
#include "platform/tasks/task.h"

namespace FrameWork {

// Turns the code assets of the updated package into running game logic. One loader serves one run
// of the load sequence. Main thread only; the loading itself happens on threads of its own.
//
// A loader that a shared_ptr owns is kept alive by its tasks, and any other must outlive them.
// Assets and workers that finish later do not need it.
class HotfixLoader : public std::enable_shared_from_this<HotfixLoader> {
 public:
  static constexpr std::string_view entryClassName = kEntryTypeName;
  // The assets that hold the supplementary metadata and its index.
  static constexpr std::string_view AotDlls = "BaseAotDlls.dll.bytes";
  static constexpr std::string_view AotElements = "AotElements";
  // The code assets, in the order of loading.
  static constexpr std::string_view ProtoDlls = "PBLib.dll.bytes";
  static constexpr std::string_view ConfigDlls = "DataBase.dll.bytes";
  static constexpr std::string_view BattleDlls = "Combat.dll.bytes";
  static constexpr std::string_view GameDlls = "Hotfix.dll.bytes";

  // "Hotfix", once it is loaded. A run that reuses loaded code sets it instead.
  const runtime::Assembly* assembly = nullptr;

  // Registers the metadata, then loads "PBLib", "DataBase", "Combat" and "Hotfix", each after the
  // one before it. Never throws: the first failure is logged and gives false.
  tasks::Task<bool> LoadRuntime(tasks::CancellationToken token);

  // Binds, launches and waits, as Launch does, and ends with the launch's result. Nothing cancels
  // the wait for it.
  tasks::Task<bool> LoadEntries(EntryCallback entryCallback);

  // A static method of the entry type. Null without the assembly, the type or the method.
  [[nodiscard]] const core::Method* GetMethod(std::string_view method) const;

  // Forgets the assembly. Its code stays loaded.
  void Dispose() { assembly = nullptr; }

 private:
  // The record's `error` explains a code other than Ok.
  using LoadResult = std::pair<const runtime::Assembly*, runtime::LoadCode>;
  using LoadRecord = std::shared_ptr<AsyncCompleteOperation<LoadResult>>;

  struct WorkItem {
    std::string name;
    // A metadata image, not a logic assembly.
    bool aotWorker = false;
    runtime::MetadataMode loadMode = runtime::MetadataMode::SuperSet;
    core::Bytes bytes;
    LoadRecord operation;
  };

  using Queue = std::shared_ptr<WorkQueue<WorkItem>>;
  using ExitHandle = std::shared_ptr<AsyncCompleteOperation<>>;

  tasks::Task<bool> LoadAll(ExitHandle exitHandle, Queue queue, tasks::CancellationToken token);
  void LoadAsset(std::string_view dllPath);
  tasks::Task<core::Bytes> AwaitDll(std::string_view dllPath, tasks::CancellationToken token);
  tasks::Task<core::Bytes> AwaitArrival(std::string_view dllPath, tasks::CancellationToken token);
  static bool ValidateDllBytes(std::string_view dllPath, core::ByteView bytes);
  static bool AbortLoadRuntime(const ExitHandle& exitHandle, std::string_view message);

  tasks::Task<bool> LoadAot(Queue queue, tasks::CancellationToken token);
  tasks::Task<bool> RegisterImages(Queue queue, tasks::CancellationToken token);

  static void StartThreads(const ExitHandle& exitHandle, const Queue& queue);
  static void ThreadInit(const ExitHandle& exitHandle, const Queue& queue,
                         const std::stop_token& shutdown);
  static LoadResult Perform(const WorkItem& item);
  static tasks::Task<> LoadDll(Queue queue, WorkItem workItem);

  static void InitAotTypes();
  static LaunchRecord StartGame(const runtime::Assembly* gameAssembly);
  static tasks::Task<> StartGameInner(const runtime::Assembly* gameAssembly, LaunchRecord loader);

  // The bytes of each asset whose load has ended; none for one that failed. Shared with the loads.
  using Arrivals = std::map<std::string_view, core::Bytes>;
  std::shared_ptr<Arrivals> _loadDlls = std::make_shared<Arrivals>();
};

}  // namespace FrameWork
