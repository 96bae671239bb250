#include "platform/core/folder_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <thread>

namespace core {
namespace {

namespace fs = std::filesystem;

// Often enough that a folder let go of is taken within a frame or two.
constexpr auto kRetryInterval = std::chrono::milliseconds(20);

// Whatever stands under the lock's name is only ever a lock, so something else there is damage.
File OpenLockFile(const fs::path& folder) {
  CreateFolders(folder);
  const fs::path path = folder / FolderLock::kFileName;
  std::error_code ignored;
  if (const fs::file_status status = fs::symlink_status(path, ignored);
      fs::exists(status) && !fs::is_regular_file(status)) {
    Remove(path);
  }
  return File(path, File::Mode::ReadOrMake);
}

// False while another holds the lock.
bool TryLock(const File& file) {
  int result = flock(file.descriptor(), LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR) result = flock(file.descriptor(), LOCK_EX | LOCK_NB);
  if (result == 0) return true;
  if (errno != EWOULDBLOCK) ThrowIoError("lock", file.path());
  return false;
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
    : _folder(folder), _file(OpenLockFile(folder)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!TryLock(_file)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      throw FolderInUseError("The folder " + _folder.string() + " is in use by another process");
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

}  // namespace core
