#include "platform/core/folder_lock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <thread>

namespace core {
namespace {

namespace fs = std::filesystem;

// Often enough that a folder let go of is taken within a frame or two.
constexpr auto kRetryInterval = std::chrono::milliseconds(20);

// A few rounds with whoever keeps putting something else there.
constexpr int kMaxOpenTries = 3;

bool IsRegularFile(const File& file) {
  struct stat status{};
  return fstat(file.descriptor(), &status) == 0 && S_ISREG(status.st_mode);
}

// Whatever stands under the lock's name is only ever a lock, so something else there is damage.
// It is looked at again once open, since it may have changed in between; a link is never opened.
File OpenLockFile(const fs::path& folder) {
  CreateFolders(folder);
  const fs::path path = folder / FolderLock::kFileName;
  for (int tries = 1;; ++tries) {
    std::error_code ignored;
    if (const fs::file_status status = fs::symlink_status(path, ignored);
        fs::exists(status) && !fs::is_regular_file(status)) {
      Remove(path);
    }
    try {
      File file(path, File::Mode::ReadOrMake);
      if (IsRegularFile(file)) return file;
      if (tries == kMaxOpenTries)
        throw IoError("Cannot lock " + path.string() + ": it is not a file");
    } catch (const IoError&) {
      if (tries == kMaxOpenTries) throw;
    }
  }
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
