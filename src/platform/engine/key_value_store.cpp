#include "platform/engine/key_value_store.h"

#include <cstdint>
#include <new>
#include <utility>

#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"

namespace engine {
namespace {

// Thousands of times what a game keeps here. A larger file can only be damage, or planted.
constexpr std::uint64_t kMaxFileSize = 64 * 1024 * 1024;

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : _file(std::move(file)) {}

KeyValueStore& KeyValueStore::Persistent() {
  static KeyValueStore store(Application::info().persistentDataPath / "keys.store");
  return store;
}

template <class T>
T KeyValueStore::Get(std::string_view key, T fallback) {
  const auto found = entries().find(key);
  const T* value = found == _entries.end() ? nullptr : std::get_if<T>(&found->second);
  return value ? *value : fallback;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) { return Get(key, fallback); }

float KeyValueStore::GetFloat(std::string_view key, float fallback) { return Get(key, fallback); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) {
  return Get(key, std::string(fallback));
}

bool KeyValueStore::HasKey(std::string_view key) { return entries().contains(key); }

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }

void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void KeyValueStore::DeleteKey(std::string_view key) {
  if (entries().erase(std::string(key)) > 0) _hasChanges = true;
}

void KeyValueStore::DeleteAll() {
  if (!std::exchange(entries(), {}).empty()) _hasChanges = true;
}

void KeyValueStore::Save() {
  if (!_hasChanges || _isUnreadable) return;
  try {
    const core::Bytes bytes = Encode(_entries);
    // What the next start would set aside as damage is not written over keys that it can read.
    if (bytes.size() > kMaxFileSize) {
      throw core::IoError(
          core::Format("Cannot write {0}: the keys take {1} bytes, more than the "
                       "store holds ({2})",
                       _file.string(), bytes.size(), kMaxFileSize));
    }
    core::ReplaceFile(_file, bytes);
    _hasChanges = _lastSaveFailed = false;
  } catch (const core::IoError& error) {
    if (std::exchange(_lastSaveFailed, true)) return;
    Console::LogError(core::Format("The persistent keys were not saved: {0}", error.what()));
  }
}

KeyValueStore::Entries& KeyValueStore::entries() {
  if (!std::exchange(_isLoaded, true)) Load();
  return _entries;
}

void KeyValueStore::Load() {
  std::error_code ignored;
  if (!std::filesystem::exists(_file, ignored)) return;
  try {
    _entries = Decode(core::ReadFile(_file, kMaxFileSize));
  } catch (const core::NotAFileError& error) {
    SetAside(error);
  } catch (const core::FileTooLargeError& error) {
    SetAside(error);
  } catch (const core::IoError& error) {
    // The keys may well be sound, and readable at the next start.
    _isUnreadable = true;
    Console::LogError(core::Format(
        "The persistent keys cannot be read, and are not saved over until the next start: {0}",
        error.what()));
  } catch (const core::FormatError& error) {
    SetAside(error);
  } catch (const std::bad_alloc&) {
    _isUnreadable = true;
    Console::LogError(core::Format(
        "The persistent keys in {0} cannot be read for want of memory, and are not saved over "
        "until the next start",
        _file.string()));
  }
}

void KeyValueStore::SetAside(const core::Error& damage) {
  const std::filesystem::path aside = _file.string() + ".damaged";
  Console::LogError(core::Format(
      "The persistent keys cannot be read, and are set aside as {0}: {1}", aside, damage.what()));
  try {
    core::RemoveOrSetAside(aside, _file.string() + ".tmp");
    core::Rename(_file, aside, "set the persistent keys aside as");
  } catch (const core::IoError& error) {
    // What could not be moved is not saved over either.
    _isUnreadable = true;
    Console::LogError(error.what());
  }
}

void KeyValueStore::Set(std::string_view key, Entries::mapped_type value) {
  const auto [entry, isNew] = entries().try_emplace(std::string(key), value);
  if (!isNew && entry->second == value) return;
  entry->second = std::move(value);
  _hasChanges = true;
}

}  // namespace engine
