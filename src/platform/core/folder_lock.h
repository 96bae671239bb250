#pragma once

#include <filesystem>

#include "platform/core/error.h"
#include "platform/core/file.h"

namespace core {

// Claims a folder for this process alone, for as long as the object lives, by an advisory lock on a
// file in it. The system releases the lock when the process ends in any way, so a killed owner
// never blocks the next one. Programs that this process starts do not inherit it.
class FolderLock {
 public:
  static constexpr const char* kFileName = "keel.lock";

  // Creates the folder when it is missing. Throws FolderInUseError when another process holds the
  // folder, and IoError when the lock cannot be taken.
  explicit FolderLock(const std::filesystem::path& folder);

  [[nodiscard]] const std::filesystem::path& folder() const { return _folder; }

 private:
  std::filesystem::path _folder;
  File _file;
};

// "The folder <path> is in use by another process".
struct FolderInUseError : IoError {
  using IoError::IoError;
};

}  // namespace core
