#include "platform/core/folder_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace core {
namespace {

namespace fs = std::filesystem;

// Whatever stands under the lock's name is only ever a lock, so something else there is damage.
File OpenLockFile(const fs::path& folder) {
  CreateFolders(folder);
  const fs::path path = folder / FolderLock::kFileName;
  std::error_code ignored;
  if (const fs::file_status status = fs::symlink_status(path, ignored);
      fs::exists(status) && !fs::is_regular_file(status)) {
    Remove(path);
  }
  return File(path, File::Mode::Append);
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder) : _folder(folder), _file(OpenLockFile(folder)) {
  int result = flock(_file.descriptor(), LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR) result = flock(_file.descriptor(), LOCK_EX | LOCK_NB);
  if (result == 0) return;
  if (errno == EWOULDBLOCK) {
    throw FolderInUseError("The folder " + _folder.string() + " is in use by another process");
  }
  ThrowIoError("lock", _file.path());
}

}  // namespace core
