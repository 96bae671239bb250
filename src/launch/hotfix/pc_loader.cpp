#include "launch/hotfix/pc_loader.h"

#include "foundation/awaitables/async_complete_extensions.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"

namespace FrameWork {
namespace {

const core::Type* FindEntryType() {
  for (const runtime::Assembly* assembly : runtime::Assembly::Loaded()) {
    if (const core::Type* type = assembly->FindType(kEntryTypeName)) return type;
  }
  return nullptr;
}

}  // namespace

void PCLoader::SetEntry(const core::Type& entryType) {
  _entryType = &entryType;
  engine::Console::Log(urlParams ? core::Format("SetEntryType {0} {1}", entryType.name(),
                                                core::Join(*urlParams, ","))
                                 : core::Format("SetEntryType {0}", entryType.name()));
}

const core::Method* PCLoader::GetMethod(const core::Type& type, std::string_view method) const {
  return type.FindStaticMethod(method);
}

tasks::Task<bool> PCLoader::LoadEntries(EntryCallback entryCallback) {
  engine::Console::Log("LoadGameEntry");
  if (!_entryType) _entryType = FindEntryType();
  if (!_entryType) {
    engine::Console::LogError("找不到游戏入口");
    co_return false;
  }

  const auto getMethod = [this](std::string_view name) { return GetMethod(*_entryType, name); };
  const LaunchRecord launch = BindAndLaunch(getMethod, entryCallback, nullptr);
  co_await AsyncCompleteExtensions::WaitComplete(launch);
  co_return true;
}

}  // namespace FrameWork
