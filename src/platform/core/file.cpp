#include "platform/core/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/held_folder.h"

namespace core {
namespace {

namespace fs = std::filesystem;

// Without O_NONBLOCK, opening a FIFO waits for its other end, and reading or writing it for data
// or room; for a regular file or a folder the flag changes nothing.
int OpenFlags(File::Mode mode) {
  switch (mode) {
    case File::Mode::Read:
      return O_RDONLY;
    case File::Mode::ReadOrMake:
      return O_RDONLY | O_CREAT;
    case File::Mode::Create:
      return O_RDWR | O_CREAT | O_TRUNC;
    case File::Mode::Append:
      return O_RDWR | O_CREAT | O_APPEND;
    case File::Mode::CreateAfresh:
      return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

template <class Call>
auto RetryIfInterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Enough for any folder that a start makes; each level holds a descriptor while it is emptied.
constexpr int kMaxRemovedDepth = 128;

// Deletes a name of `folder` with all it holds, and never follows a link. Returns 0, or what errno
// said of the first name that stays, or -1 for folders nested too deep.
int RemoveAt(int folder, const char* name, int depth = 0) {
  if (unlinkat(folder, name, 0) == 0 || errno == ENOENT) return 0;
  const int error = errno;
  struct stat status{};
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : error;
  if (!S_ISDIR(status.st_mode)) return error;
  if (depth == kMaxRemovedDepth) return -1;
  const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (inner < 0) return errno == ENOENT ? 0 : errno;
  DIR* listing = fdopendir(inner);
  if (listing == nullptr) {
    close(inner);
    return errno;
  }
  // As much as can go goes.
  int first = 0;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    const int result = RemoveAt(inner, entry->d_name, depth + 1);
    if (first == 0) first = result;
  }
  closedir(listing);
  if (first != 0) return first;
  if (unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT) return 0;
  return errno;
}

void RemoveOrThrow(const Place& place, const fs::path& path) {
  if (place.wayError() == ENOENT) return;
  place.ExpectWay("delete", path);
  const int error = RemoveAt(place.folder(), place.name());
  if (error == 0) return;
  if (error < 0) {
    throw IoError("Cannot delete " + path.string() + ": it holds folders more than " +
                  std::to_string(kMaxRemovedDepth) + " deep");
  }
  errno = error;
  ThrowIoError("delete", path);
}

// For clearing the way: if it fails, the step that needed the name reports it.
void TryRemove(const fs::path& path) {
  const Place place(path);
  if (place.wayError() == 0) (void)RemoveAt(place.folder(), place.name());
}

// What stands under the name, without following a link; false when nothing does.
bool LookAt(const Place& place, struct stat& status) {
  return place.wayError() == 0 && fstatat(place.folder(), place.name(), &status,
                                          place.isHeld() ? AT_SYMLINK_NOFOLLOW : 0) == 0;
}

bool IsFolder(const fs::path& path) {
  struct stat status{};
  const Place place(path);
  return place.wayError() == 0 &&
         fstatat(place.folder(), place.name(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(status.st_mode);
}

fs::path DraftName(const fs::path& stem) {
  static std::atomic<std::uint64_t> count;
  return stem.string() + "-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

// Enough for names that an ended process with this one's id left; more can only have been planted.
constexpr int kMaxTakenDraftNames = 64;

}  // namespace

void RemoveAbandonedDrafts(const fs::path& stem) {
  const std::string prefix = stem.filename();
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(stem), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (!rest.empty() && !rest.starts_with('-')) continue;
    const pid_t writer = rest.empty() ? 0 : std::atoi(rest.data() + 1);
    if (writer <= 0 || (kill(writer, 0) != 0 && errno == ESRCH)) TryRemove(entry->path());
  }
}

namespace {

void ThrowCannotCreate(const fs::path& folder) {
  throw IoError("Cannot create the folder " + folder.string() + ": " +
                std::generic_category().message(errno));
}

// The same as opening the folder and syncing it, with no link followed on the way.
void SyncAt(int folder, const char* name, const fs::path& path) {
  const int descriptor = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) ThrowIoError("open", path);
  const int result = RetryIfInterrupted([&] { return fsync(descriptor); });
  const int error = errno;
  close(descriptor);
  errno = error;
  if (result != 0) ThrowIoError("sync", path);
}

// Each folder is made in the one that holds it, opened without following a link, so a link in
// the place of one of them fails rather than leading elsewhere.
void CreateFoldersBeneath(const fs::path& folder) {
  std::optional<Place> place(std::in_place, folder);
  if (place->wayError() == ENOENT) {
    CreateFoldersBeneath(folder.parent_path());
    place.emplace(folder);
  }
  if (place->wayError() != 0) {
    errno = place->wayError();
    ThrowCannotCreate(folder);
  }
  if (mkdirat(place->folder(), place->name(), 0755) != 0) {
    struct stat status{};
    if (errno != EEXIST) ThrowCannotCreate(folder);
    if (fstatat(place->folder(), place->name(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      ThrowCannotCreate(folder);
    }
    if (S_ISDIR(status.st_mode)) return;
    errno = S_ISLNK(status.st_mode) ? ELOOP : ENOTDIR;
    ThrowCannotCreate(folder);
  }
  // A new folder's entry in its parent survives a power loss only once the parent is synced.
  SyncAt(place->folder(), place->name(), folder);
  SyncAt(place->folder(), ".", FolderOf(folder));
}

void ExpectRegularFile(const struct stat& status, const fs::path& path) {
  if (S_ISREG(status.st_mode)) return;
  const char* what = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
  throw NotAFileError("Cannot read " + path.string() + ": " + what);
}

}  // namespace

File::File(fs::path path, Mode mode) : _path(std::move(path)) {
  const Place place(_path);
  place.ExpectWay("open", _path);
  const int flags = OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC | place.noFollow();
  _descriptor =
      RetryIfInterrupted([&] { return openat(place.folder(), place.name(), flags, 0644); });
  if (!isOpen()) ThrowIoError("open", _path);
}

File::File(File&& other) noexcept
    : _path(std::move(other._path)), _descriptor(std::exchange(other._descriptor, -1)) {}

File& File::operator=(File&& other) noexcept {
  std::swap(_path, other._path);
  std::swap(_descriptor, other._descriptor);
  return *this;
}

File::~File() {
  if (isOpen()) close(_descriptor);
}

std::uint64_t File::Size() const {
  struct stat status{};
  if (fstat(_descriptor, &status) != 0) ThrowIoError("measure", _path);
  return static_cast<std::uint64_t>(status.st_size);
}

std::size_t File::Read(std::span<std::uint8_t> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t count = RetryIfInterrupted(
        [&] { return read(_descriptor, buffer.data() + filled, buffer.size() - filled); });
    if (count < 0) ThrowIoError("read", _path);
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  return filled;
}

void File::Write(ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t count =
        RetryIfInterrupted([&] { return write(_descriptor, bytes.data(), bytes.size()); });
    if (count < 0) ThrowIoError("write", _path);
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
}

void File::Sync() {
  if (RetryIfInterrupted([&] { return fsync(_descriptor); }) != 0) ThrowIoError("sync", _path);
}

void File::Close() {
  if (isOpen() && close(std::exchange(_descriptor, -1)) != 0 && errno != EINTR) {
    ThrowIoError("close", _path);
  }
}

Bytes ReadFile(const fs::path& path) { return ReadFile(path, UINT64_MAX - 1); }

Bytes ReadFile(const fs::path& path, std::uint64_t limit) {
  // The kind comes first: opening a socket or a device without a driver fails as a fault of the
  // disk would. What is put there after this look is caught by the second.
  struct stat status{};
  if (LookAt(Place(path), status)) ExpectRegularFile(status, path);
  File file(path, File::Mode::Read);
  if (fstat(file.descriptor(), &status) != 0) ThrowIoError("measure", path);
  ExpectRegularFile(status, path);
  const auto tooLarge = [&](std::uint64_t size) {
    return FileTooLargeError(
        Format("Cannot read {0}: it holds {1} bytes, more than such a file ever holds ({2})",
               path.string(), size, limit));
  };
  const std::uint64_t size = file.Size();
  if (size > limit) throw tooLarge(size);
  // The spare byte shows the end of the file without a second round. A file that grows meanwhile
  // is read up to one byte past the limit.
  Bytes bytes(size + 1);
  std::size_t filled = file.Read(bytes);
  while (filled == bytes.size() && filled <= limit) {
    bytes.resize(std::min<std::uint64_t>(2 * filled, limit + 1));
    filled += file.Read(std::span(bytes).subspan(filled));
  }
  if (filled > limit) throw tooLarge(filled);
  bytes.resize(filled);
  return bytes;
}

void WriteFile(const fs::path& path, ByteView bytes) {
  CreateFolders(FolderOf(path));
  File file(path, File::Mode::Create);
  file.Write(bytes);
  file.Close();
}

void ReplaceFile(const fs::path& path, ByteView bytes) {
  CreateFolders(FolderOf(path));
  const fs::path stem = path.string() + ".tmp";
  RemoveAbandonedDrafts(stem);
  File file = CreateDraft(stem);
  const fs::path draft = file.path();
  try {
    file.Write(bytes);
    file.Sync();
    file.Close();
    if (IsFolder(path)) RemoveOrSetAside(path, stem);
    Rename(draft, path, "replace");
  } catch (const IoError&) {
    TryRemove(draft);
    throw;
  }
  SyncFolder(FolderOf(path));
}

File CreateDraft(const fs::path& stem) {
  for (int taken = 0;; ++taken) {
    const fs::path name = DraftName(stem);
    try {
      return File(name, File::Mode::CreateAfresh);
    } catch (const IoError&) {
      std::error_code ignored;
      if (taken == kMaxTakenDraftNames || !fs::exists(fs::symlink_status(name, ignored))) throw;
    }
  }
}

void CreateFolders(const fs::path& folder) {
  if (const Place place(folder); place.isHeld()) return CreateFoldersBeneath(folder);
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path level = (folder / "").lexically_normal().parent_path();
       !level.empty() && !fs::exists(fs::symlink_status(level, error));
       level = level.parent_path()) {
    missing.push_back(level);
    if (!level.has_relative_path()) break;
  }
  fs::create_directories(folder, error);
  if (error) throw IoError("Cannot create the folder " + folder.string() + ": " + error.message());
  // A new folder's entry in its parent survives a power loss only once the parent is synced.
  for (const fs::path& created : missing) SyncFolder(created);
  if (!missing.empty()) SyncFolder(FolderOf(missing.back()));
}

void Remove(const fs::path& path) { RemoveOrThrow(Place(path), path); }

void RemoveOrSetAside(const fs::path& path, const fs::path& stem) {
  try {
    Remove(path);
  } catch (const IoError& error) {
    if (!IsFolder(path)) throw;
    const Place place(path);
    for (int taken = 0;; ++taken) {
      const fs::path aside = DraftName(stem);
      const Place to(aside);
      to.ExpectWay("set aside in", aside);
      int result =
          renameat2(place.folder(), place.name(), to.folder(), to.name(), RENAME_NOREPLACE);
      // Some file systems know no such rename; the name is this process's own anyway.
      if (result != 0 && errno == EINVAL) {
        result = renameat(place.folder(), place.name(), to.folder(), to.name());
      }
      if (result == 0) return;
      if (errno != EEXIST || taken == kMaxTakenDraftNames) {
        throw IoError(std::string(error.what()) +
                      ", nor can it be set aside: " + std::generic_category().message(errno));
      }
    }
  }
}

void RemoveUnlessAFolder(const fs::path& folder) {
  const Place place(folder);
  struct stat status{};
  if (fstatat(place.folder(), place.name(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISDIR(status.st_mode)) {
    RemoveOrThrow(place, folder);
  }
}

void Rename(const fs::path& from, const fs::path& to, std::string_view action) {
  const Place source(from);
  const Place target(to);
  source.ExpectWay(action, to);
  target.ExpectWay(action, to);
  if (RetryIfInterrupted([&] {
        return renameat(source.folder(), source.name(), target.folder(), target.name());
      }) != 0) {
    ThrowIoError(action, to);
  }
}

void SyncFolder(const fs::path& folder) { File(folder, File::Mode::Read).Sync(); }

void ThrowIoError(std::string_view action, const fs::path& path, std::source_location where) {
  const std::string reason = std::generic_category().message(errno);
  throw IoError("Cannot " + std::string(action) + " " + path.string() + ": " + reason, nullptr,
                where);
}

}  // namespace core
