#include "platform/core/held_folder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

#include "platform/core/error.h"
#include "platform/core/file.h"

namespace core {

namespace fs = std::filesystem;

struct HeldFolder {
  fs::path path;
  int descriptor;

  HeldFolder(fs::path path, int descriptor) : path(std::move(path)), descriptor(descriptor) {}
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder() { close(descriptor); }
};

namespace {

std::mutex heldMutex;
std::shared_ptr<const HeldFolder> held;

std::shared_ptr<const HeldFolder> CurrentlyHeld() {
  const std::lock_guard lock(heldMutex);
  return held;
}

// A held folder that was deleted is made and held again, as a start would: what is written in a
// deleted folder is lost.
std::shared_ptr<const HeldFolder> Restored(std::shared_ptr<const HeldFolder> holding) {
  struct stat status{};
  if (fstat(holding->descriptor, &status) != 0 || status.st_nlink > 0) return holding;
  std::error_code ignored;
  fs::create_directories(holding->path, ignored);
  const int descriptor = open(holding->path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return holding;
  auto again = std::make_shared<const HeldFolder>(holding->path, descriptor);
  const std::lock_guard lock(heldMutex);
  if (held == holding) held = again;
  return held;
}

// Absolute, without "." or "..", and without a trailing separator.
fs::path Normal(const fs::path& path) {
  return ((path.is_absolute() ? path : fs::current_path() / path) / "")
      .lexically_normal()
      .parent_path();
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A kernel without the call says so once, and is then walked name by name.
std::atomic<bool> hasOpenat2 = true;

int Openat2Beneath(int root, const fs::path& relative) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  long result = 0;
  // EAGAIN stands for a rename elsewhere in the tree while the path was looked up.
  for (int tries = 0; tries < 100; ++tries) {
    result = syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
    if (result >= 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  return static_cast<int>(result);
}

// Each folder on the way is opened from the one before, and a link among them is refused.
int WalkBeneath(int root, const fs::path& relative) {
  int folder = root;
  for (const fs::path& name : relative) {
    int next = openat(folder, name.c_str(), kFolderFlags);
    while (next < 0 && errno == EINTR) next = openat(folder, name.c_str(), kFolderFlags);
    struct stat status{};
    if (next >= 0 && (fstat(next, &status) != 0 || !S_ISDIR(status.st_mode))) {
      close(next);
      next = -1;
      errno = ENOTDIR;
    }
    const int error = errno;
    if (folder != root) close(folder);
    if (next < 0) {
      errno = error;
      return -1;
    }
    folder = next;
  }
  return folder == root ? fcntl(root, F_DUPFD_CLOEXEC, 0) : folder;
}

int OpenBeneath(int root, const fs::path& relative) {
  if (hasOpenat2.load(std::memory_order_relaxed)) {
    const int folder = Openat2Beneath(root, relative);
    if (folder >= 0 || errno != ENOSYS) return folder;
    hasOpenat2 = false;
  }
  return WalkBeneath(root, relative);
}

}  // namespace

void HoldFolder(const fs::path& folder) {
  const fs::path path = Normal(folder);
  const int descriptor = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) ThrowIoError("hold the folder", path);
  auto holding = std::make_shared<const HeldFolder>(path, descriptor);
  const std::lock_guard lock(heldMutex);
  held = std::move(holding);
}

void ReleaseFolder() {
  const std::lock_guard lock(heldMutex);
  held = nullptr;
}

Place::Place(const fs::path& path) : _folder(AT_FDCWD), _name(path) {
  std::shared_ptr<const HeldFolder> holding = CurrentlyHeld();
  if (!holding || path.empty()) return;
  const fs::path relative = Normal(path).lexically_relative(holding->path);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return;
  holding = Restored(std::move(holding));
  const fs::path way = relative.parent_path();
  if (way.empty()) {
    _folder = holding->descriptor;
  } else {
    _folder = OpenBeneath(holding->descriptor, way);
    _ownsFolder = _folder >= 0;
    if (!_ownsFolder) _wayError = errno;
  }
  _name = relative.filename();
  _held = std::move(holding);
}

Place::Place(Place&& other) noexcept
    : _held(std::move(other._held)),
      _folder(std::exchange(other._folder, AT_FDCWD)),
      _ownsFolder(std::exchange(other._ownsFolder, false)),
      _wayError(other._wayError),
      _name(std::move(other._name)) {}

Place::~Place() {
  if (_ownsFolder) close(_folder);
}

int Place::noFollow() const { return isHeld() ? O_NOFOLLOW : 0; }

void Place::ExpectWay(std::string_view action, const fs::path& path) const {
  if (_wayError == 0) return;
  errno = _wayError;
  ThrowIoError(action, path);
}

}  // namespace core
