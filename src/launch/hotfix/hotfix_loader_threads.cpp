#include <algorithm>
#include <chrono>
#include <thread>

#include "launch/hotfix/hotfix_loader.h"
#include "platform/engine/application.h"
#include "platform/tasks/run_on_thread.h"

using namespace std::chrono_literals;

namespace FrameWork {
namespace {

constexpr int kMinThreads = 4;

}  // namespace

// Each thread is joined in the first frame after it has ended, so no frame waits for a load.
void HotfixLoader::StartThreads(const ExitHandle& exitHandle, const Queue& queue) {
  const int count = std::max(engine::Application::info().processorCount, kMinThreads);
  for (int i = 0; i < count; ++i) {
    const tasks::Task<> thread = tasks::RunOnThread(
        [=](const std::stop_token& shutdown) { ThreadInit(exitHandle, queue, shutdown); });
    // Only a thread that could not be created is done already, and its result throws.
    if (thread.isDone()) thread.Result();
  }
}

void HotfixLoader::ThreadInit(const ExitHandle& exitHandle, const Queue& queue,
                              const std::stop_token& shutdown) {
  while (!exitHandle->isDone && !shutdown.stop_requested()) {
    const std::optional<WorkItem> item = queue->TryDequeue();
    if (item && item->operation) item->operation->SetComplete(Perform(*item));
    if (queue->empty()) std::this_thread::sleep_for(1ms);
  }
}

HotfixLoader::LoadResult HotfixLoader::Perform(const WorkItem& item) {
  std::string reason = "It is not a metadata image";
  try {
    if (!item.aotWorker) return {&runtime::Assembly::Load(item.bytes), runtime::LoadCode::Ok};
    const runtime::LoadCode code = runtime::RegisterMetadata(item.bytes, item.loadMode);
    if (code == runtime::LoadCode::Ok) return {nullptr, code};
  } catch (...) {
    reason = core::ErrorReport::Of(std::current_exception()).message;
  }
  item.operation->error = core::Format("Hotfix runtime refused {0}: {1}", item.name, reason);
  return {nullptr, runtime::LoadCode::Refused};
}

tasks::Task<> HotfixLoader::LoadDll(Queue queue, WorkItem workItem) {
  queue->Enqueue(std::move(workItem));
  co_return;
}

}  // namespace FrameWork
