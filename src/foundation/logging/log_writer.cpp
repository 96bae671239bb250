#include "foundation/logging/log_writer.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>

#include "foundation/logging/local_time.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/text.h"
#include "platform/engine/time.h"

namespace {

namespace fs = std::filesystem;

// A few rounds with whoever keeps putting something else there.
constexpr int kMaxOpenTries = 3;

// A folder stays, and the open reports it. A file stays until it is open and can be looked at.
void RemoveUnlessAFileOrFolder(const fs::path& path) {
  std::error_code ignored;
  const fs::file_status status = fs::symlink_status(path, ignored);
  if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
    core::Remove(path);
  }
}

// Looked at on the open file, so that what is put in its place meanwhile is seen too.
bool IsOwnFile(const core::File& file) {
  struct stat status{};
  return fstat(file.descriptor(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// A log is this process's own file, in a folder of its own. Whatever else stands under either
// name is removed first: a link, to a folder or a file, and a file that has a second name, which
// may lie outside. So no entry lands outside the log's folder, and nothing there is emptied: the
// file is opened without emptying it, and emptied only once it is known to be the log's alone.
core::File Open(const fs::path& path, core::File::Mode mode) {
  core::RemoveUnlessAFolder(path.parent_path());
  core::CreateFolders(path.parent_path());
  for (int tries = 1;; ++tries) {
    RemoveUnlessAFileOrFolder(path);
    std::optional<core::File> file;
    try {
      file.emplace(path, core::File::Mode::Append);
    } catch (const core::IoError&) {
      if (tries == kMaxOpenTries) throw;
      continue;
    }
    if (IsOwnFile(*file)) {
      if (mode == core::File::Mode::Create && ftruncate(file->descriptor(), 0) != 0) {
        core::ThrowIoError("empty", path);
      }
      return std::move(*file);
    }
    file->Close();
    if (tries == kMaxOpenTries) {
      throw core::IoError("Cannot open " + path.string() +
                          ": something else keeps taking its place");
    }
    core::Remove(path);
  }
}

// Working out the local time would cost more than the rest of an entry, so it is done once a
// second. The cache has no destructor: a thread may still log while it ends.
std::string_view Prefix() {
  thread_local auto stampedAt = std::chrono::sys_seconds::min();
  thread_local std::array<char, sizeof "[yy-MM-dd-HH-mm:ss]:" - 1> prefix;
  const auto now = std::chrono::floor<std::chrono::seconds>(engine::Time::wallTime());
  if (now != stampedAt) {
    stampedAt = now;
    const LocalTime time = LocalTime::Of(now);
    fmt::format_to_n(prefix.data(), prefix.size(),
                     "[{:02}-{:02}-{:02}-{:02}-{:02}:{:02}]:", time.year % 100, time.month,
                     time.day, time.hour, time.minute, time.second);
  }
  return {prefix.data(), prefix.size()};
}

}  // namespace

LogWriter::LogWriter(const std::filesystem::path& path, core::File::Mode mode)
    : _fileStream(Open(path, mode)), _isEmpty(_fileStream.Size() == 0) {}

void LogWriter::WriteEntry(std::string_view text) {
  fmt::memory_buffer entry;
  for (const std::string_view piece : {core::kByteOrderMark, Prefix(), text, {"\r\n"}}) {
    entry.append(piece);
  }
  const core::ByteView marked = core::AsBytes({entry.data(), entry.size()});

  const std::lock_guard lock(_mutex);
  if (!_fileStream.isOpen()) throw core::IoError(_fileStream.path().string() + " is closed");
  _fileStream.Write(_isEmpty ? marked : marked.subspan(core::kByteOrderMark.size()));
  _isEmpty = false;
}

void LogWriter::Close() {
  const std::lock_guard lock(_mutex);
  _fileStream.Close();
}
