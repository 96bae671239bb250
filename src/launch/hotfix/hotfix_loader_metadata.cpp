#include <cstdint>

#include "foundation/awaitables/async_complete_extensions.h"
#include "launch/config/launch_config.h"
#include "launch/hotfix/aot_container.h"
#include "launch/hotfix/aot_meta_element.h"
#include "launch/hotfix/hotfix_loader.h"
#include "launch/hotfix/native_resource_engine.h"
#include "platform/engine/console.h"

namespace FrameWork {
namespace {

bool Fail(std::string_view message,
          engine::Console::Where where = engine::Console::Where::current()) {
  engine::Console::LogError(message, where);
  return false;
}

std::size_t EndOf(const AotDllInfo& info) {
  if (info.offset < 0 || info.size < 0 || info.size > INT32_MAX - info.offset) {
    throw core::ArgumentOutOfRangeError(
        core::Format("The metadata image {0} has the offset {1} and the size {2}", info.dllName,
                     info.offset, info.size));
  }
  return info.offset + info.size;
}

}  // namespace

tasks::Task<bool> HotfixLoader::LoadAot(Queue queue, tasks::CancellationToken token) {
  const packages::PlayMode mode = LaunchConfig::instance()->playMode();
  if (mode != packages::PlayMode::HostPlayMode && mode != packages::PlayMode::WebPlayMode) {
    co_return true;
  }
  try {
    co_return co_await RegisterImages(queue, token);
  } catch (...) {
    engine::Console::LogException(std::current_exception());
    co_return false;
  }
}

tasks::Task<bool> HotfixLoader::RegisterImages(Queue queue, tasks::CancellationToken token) {
  const auto asset = co_await NativeResourceEngine::LoadHotfixTextAsset(std::string(AotElements));
  if (!asset || !asset->textAsset) co_return Fail("fail to load AotElements config");
  const AotMetaElement index = AotMetaElement::FromJson(asset->textAsset->text());
  asset->Release();

  const core::Bytes container = co_await AwaitArrival(AotDlls, token);
  if (container.empty()) co_return Fail("fail to load aot dll");
  const core::Bytes blob = ReadAotContainer(container);

  std::vector<LoadRecord> records;
  for (const AotDllInfo& info : index.aotElement) {
    if (EndOf(info) > blob.size()) {
      co_return Fail("load dll " + info.dllName + " aot ,dll range is out of range");
    }
    const auto image = blob.begin() + info.offset;
    records.push_back(std::make_shared<AsyncCompleteOperation<LoadResult>>());
    queue->Enqueue({.name = info.dllName + ".dll",
                    .aotWorker = true,
                    .loadMode = runtime::MetadataMode::SuperSet,
                    .bytes = core::Bytes(image, image + info.size),
                    .operation = records.back()});
  }

  for (const LoadRecord& record : records) {
    const LoadResult result = co_await AsyncCompleteExtensions::WaitResult(record, token);
    if (result.second == runtime::LoadCode::Ok) continue;
    engine::Console::LogError(record->error);
    co_return Fail("load dll " + (result.first ? result.first->name() : "") + " fail ");
  }
  co_return true;
}

}  // namespace FrameWork
