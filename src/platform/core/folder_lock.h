#pragma once

#include <chrono>
#include <filesystem>

#include "platform/core/error.h"
#include "platform/core/file.h"

namespace core {

// Claims a folder for this process alone, for as long as the object lives, by an advisory lock on a
// file in it. The system releases the lock when the process ends in any way, so a killed owner
// never blocks the next one. Programs that this process starts do not inherit it. A lock file that
// cannot be written still locks.
class FolderLock {
 public:
  static constexpr const char* kFileName = "keel.lock";

  // Creates the folder when it is missing. While another process holds the folder, this tries
  // again for up to `patience`, blocking the thread, and then throws FolderInUseError. Throws
  // IoError when the lock cannot be taken.
  explicit FolderLock(const std::filesystem::path& folder,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(0));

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
