#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/bytes.h"
#include "platform/core/error.h"

namespace engine {

// Small values that outlast the process, in one file. Main thread only.
//
// Nothing here throws: a failure is one error on the console. The file is read at the first use;
// a damaged one, one of more than 64 MiB, or a folder, a FIFO or anything else that is not a file,
// is set aside under the ending ".damaged" and the store starts empty. A file that cannot be read,
// for want of memory too, is left as it is, and Save does not write over it in this process: the
// store starts empty and keeps its changes in memory only. Save writes no more than 64 MiB. A crash
// during Save leaves the old content or the new.
class KeyValueStore {
 public:
  using Entries = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

  explicit KeyValueStore(std::filesystem::path file);

  // The application's store, in the persistent data folder. The host saves it at shutdown.
  [[nodiscard]] static KeyValueStore& Persistent();

  // A key that is absent, or holds another kind of value, gives the fallback.
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0);
  [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0);
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {});
  [[nodiscard]] bool HasKey(std::string_view key);

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the changes since the last successful save, if there are any.
  void Save();

  // The file's format. Decode throws FormatError for bytes that Encode did not write.
  [[nodiscard]] static core::Bytes Encode(const Entries& entries);
  [[nodiscard]] static Entries Decode(core::ByteView bytes);

 private:
  Entries& entries();
  void Load();
  void SetAside(const core::Error& damage);
  void Set(std::string_view key, Entries::mapped_type value);
  template <class T>
  T Get(std::string_view key, T fallback);

  std::filesystem::path _file;
  Entries _entries;
  bool _isLoaded = false;
  bool _hasChanges = false;
  bool _lastSaveFailed = false;
  bool _isUnreadable = false;
};

}  // namespace engine
