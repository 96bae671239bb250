#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/format.h"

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

// For clearing the way: if it fails, the step that needed the name reports it.
void TryRemove(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

std::string DraftPrefix(const fs::path& path) { return path.filename().string() + ".tmp"; }

// Enough for names that an ended process with this one's id left; more can only have been planted.
constexpr int kMaxTakenDraftNames = 64;

// Deletes the drafts of `path` that writers which have ended left behind.
void RemoveAbandonedDrafts(const fs::path& path) {
  const std::string prefix = DraftPrefix(path);
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(path), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (!rest.empty() && !rest.starts_with('-')) continue;
    const pid_t writer = rest.empty() ? 0 : std::atoi(rest.data() + 1);
    if (writer <= 0 || (kill(writer, 0) != 0 && errno == ESRCH)) TryRemove(entry->path());
  }
}

void ExpectRegularFile(const struct stat& status, const fs::path& path) {
  if (S_ISREG(status.st_mode)) return;
  const char* what = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
  throw NotAFileError("Cannot read " + path.string() + ": " + what);
}

}  // namespace

File::File(fs::path path, Mode mode) : _path(std::move(path)) {
  _descriptor = RetryIfInterrupted(
      [&] { return open(_path.c_str(), OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0644); });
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
  if (stat(path.c_str(), &status) == 0) ExpectRegularFile(status, path);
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
  RemoveAbandonedDrafts(path);
  File file = CreateDraft(path.string() + ".tmp");
  const fs::path draft = file.path();
  try {
    file.Write(bytes);
    file.Sync();
    file.Close();
    if (std::error_code ignored; fs::is_directory(path, ignored)) TryRemove(path);
    if (std::rename(draft.c_str(), path.c_str()) != 0) ThrowIoError("replace", path);
  } catch (const IoError&) {
    TryRemove(draft);
    throw;
  }
  SyncFolder(FolderOf(path));
}

File CreateDraft(const fs::path& stem) {
  static std::atomic<std::uint64_t> count;
  for (int taken = 0;; ++taken) {
    const fs::path name =
        stem.string() + "-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    try {
      return File(name, File::Mode::CreateAfresh);
    } catch (const IoError&) {
      std::error_code ignored;
      if (taken == kMaxTakenDraftNames || !fs::exists(fs::symlink_status(name, ignored))) throw;
    }
  }
}

void CreateFolders(const fs::path& folder) {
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

void Remove(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) throw IoError("Cannot delete " + path.string() + ": " + error.message());
}

void RemoveUnlessAFolder(const fs::path& folder) {
  std::error_code ignored;
  const fs::file_status status = fs::symlink_status(folder, ignored);
  if (fs::exists(status) && !fs::is_directory(status)) Remove(folder);
}

void SyncFolder(const fs::path& folder) { File(folder, File::Mode::Read).Sync(); }

void ThrowIoError(std::string_view action, const fs::path& path, std::source_location where) {
  const std::string reason = std::generic_category().message(errno);
  throw IoError("Cannot " + std::string(action) + " " + path.string() + ": " + reason, nullptr,
                where);
}

}  // namespace core
