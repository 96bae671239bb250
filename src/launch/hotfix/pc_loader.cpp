#include "launch/hotfix/pc_loader.h"

#include "platform/core/text.h"
#include "platform/engine/console.h"

namespace FrameWork {

std::optional<PCLoader::Entry> PCLoader::FindEntry() {
  for (const runtime::Assembly* assembly : runtime::Assembly::Loaded()) {
    if (const core::Type* type = assembly->FindType(kEntryTypeName)) {
      return Entry{*type, assembly->name()};
    }
  }
  return std::nullopt;
}

void PCLoader::SetEntry(core::Type entryType) {
  // The game is part of the application.
  _entry = Entry{std::move(entryType), core::Module::Application().name()};
  const core::Type& entry = _entry->type;
  engine::Console::Log(
      urlParams ? core::Format("SetEntryType {0} {1}", entry.name(), core::Join(*urlParams, ","))
                : core::Format("SetEntryType {0}", entry.name()));
}

const core::Method* PCLoader::GetMethod(const core::Type& type, std::string_view method) const {
  return type.FindStaticMethod(method);
}

tasks::Task<bool> PCLoader::LoadEntries(EntryCallback entryCallback) {
  engine::Console::Log("LoadGameEntry");
  if (!_entry) _entry = FindEntry();
  if (!_entry) {
    engine::Console::LogError("找不到游戏入口");
    co_return false;
  }

  const EntryLookup getMethod = [this](std::string_view name) {
    return GetMethod(_entry->type, name);
  };
  const tasks::Task<bool> launch =
      Launch(&_entry->type, getMethod, entryCallback, nullptr, _entry->module);
  co_await launch;
  co_return true;
}

}  // namespace FrameWork
