// Preloaded into the player, this counts its steps of progress: every change to a file or folder,
// and every read from a socket. At step FAULT_AT it brings about FAULT:
//   kill   SIGKILL, in the middle of the write if it is one
//   full   from here on, nothing more fits on the disk
// It prints the number of steps when the process ends.
//
// FAULT=record instead writes down what a power loss would spare, to the file FAULT_LOG, one line
// for each sync that succeeded, in the order in which they returned:
//   file INODE SNAPSHOT   the file's bytes as the sync began are in FAULT_SNAPSHOTS/SNAPSHOT
//   folder INODE SNAPSHOT its entries are in that snapshot, one "INODE d|f NAME" a line
//   out TEXT              what the program printed on its output, with its line ends as blanks
// A sync of the whole file system stands for a sync of each file and folder under FAULT_TREE.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::atomic<long> steps;

std::string_view Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsDue(std::string_view fault, long step) {
  static const std::string_view chosen = Setting("FAULT");
  static const long at = std::atol(std::string(Setting("FAULT_AT")).c_str());
  return chosen == fault && step >= at;
}

bool IsOnDisk(int descriptor) {
  struct stat status{};
  return descriptor > 2 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_nlink > 0;
}

template <class Result, class... Args>
Result CallNext(const char* name, Args... args) {
  return reinterpret_cast<Result (*)(Args...)>(dlsym(RTLD_NEXT, name))(args...);
}

template <class Result, class... Args>
Result Step(const char* name, Args... args) {
  if (IsDue("kill", ++steps)) std::raise(SIGKILL);
  return CallNext<Result>(name, args...);
}

int NoSpace() {
  errno = ENOSPC;
  return -1;
}

[[gnu::destructor]] void PrintSteps() { std::printf("steps: %ld\n", steps.load()); }

bool IsRecording() {
  static const bool isRecording = Setting("FAULT") == "record";
  return isRecording;
}

void WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = CallNext<ssize_t>("write", descriptor, bytes.data(), bytes.size());
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

std::string ReadAll(int descriptor) {
  std::string bytes;
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t count = pread(descriptor, buffer, sizeof buffer, at);
    if (count <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
    at += count;
  }
}

std::string ListFolder(int descriptor) {
  std::string listing;
  DIR* folder = fdopendir(openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return listing;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    struct stat status{};
    if (name == "." || name == ".." ||
        fstatat(dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    listing += std::to_string(status.st_ino) + (S_ISDIR(status.st_mode) ? " d " : " f ");
    listing += std::string(name) + '\n';
  }
  closedir(folder);
  return listing;
}

// One record: what survives once the sync of `descriptor` that is about to begin has returned.
struct Snapshot {
  std::string record;
  std::string bytes;
};

Snapshot Take(int descriptor) {
  struct stat status{};
  if (fstat(descriptor, &status) != 0) return {};
  const bool isFolder = S_ISDIR(status.st_mode);
  if (!isFolder && !S_ISREG(status.st_mode)) return {};
  return {std::string(isFolder ? "folder " : "file ") + std::to_string(status.st_ino),
          isFolder ? ListFolder(descriptor) : ReadAll(descriptor)};
}

pthread_mutex_t logLock = PTHREAD_MUTEX_INITIALIZER;

void Record(const std::vector<Snapshot>& snapshots) {
  static std::atomic<long> count;
  static const std::string folder(Setting("FAULT_SNAPSHOTS"));
  static const int log = open(std::string(Setting("FAULT_LOG")).c_str(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::string lines;
  for (const Snapshot& snapshot : snapshots) {
    if (snapshot.record.empty()) continue;
    if (snapshot.record.starts_with("out")) {
      lines += snapshot.record + '\n';
      continue;
    }
    const std::string name = std::to_string(++count);
    const int file =
        open((folder + '/' + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(file, snapshot.bytes);
    close(file);
    lines += snapshot.record + ' ' + name + '\n';
  }
  pthread_mutex_lock(&logLock);
  WriteAll(log, lines);
  pthread_mutex_unlock(&logLock);
}

void TakeTree(const std::string& path, std::vector<Snapshot>& snapshots) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  snapshots.push_back(Take(descriptor));
  close(descriptor);
  if (!snapshots.back().record.starts_with("folder")) return;
  const std::string listing = snapshots.back().bytes;
  for (std::size_t line = 0; line < listing.size(); line = listing.find('\n', line) + 1) {
    const std::size_t name = listing.find(' ', listing.find(' ', line) + 1) + 1;
    TakeTree(path + '/' + listing.substr(name, listing.find('\n', line) - name), snapshots);
  }
}

int RecordedSync(const char* name, int descriptor, bool isWholeFileSystem) {
  if (!IsRecording()) return Step<int>(name, descriptor);
  std::vector<Snapshot> snapshots;
  if (isWholeFileSystem) {
    TakeTree(std::string(Setting("FAULT_TREE")), snapshots);
  } else {
    snapshots.push_back(Take(descriptor));
  }
  const int result = Step<int>(name, descriptor);
  if (result == 0) Record(snapshots);
  return result;
}

}  // namespace

// Under other names, so that these need not repeat the system's declarations to the letter.
#define INTERPOSE(Result, name, ...)                \
  Result Interposed_##name(__VA_ARGS__) asm(#name); \
  Result Interposed_##name(__VA_ARGS__)

// The player prints through the standard library, whose own writes pass by the one below.
INTERPOSE(std::size_t, fwrite, const void* bytes, std::size_t size, std::size_t count,
          FILE* stream) {
  if (IsRecording() && stream == stdout) {
    std::string text(static_cast<const char*>(bytes), size * count);
    for (char& character : text) character = character == '\n' ? ' ' : character;
    Record({{"out " + text, ""}});
  }
  return CallNext<std::size_t>("fwrite", bytes, size, count, stream);
}

INTERPOSE(ssize_t, write, int descriptor, const void* bytes, std::size_t size) {
  if (!IsOnDisk(descriptor)) return CallNext<ssize_t>("write", descriptor, bytes, size);
  const long step = ++steps;
  if (IsDue("full", step)) return NoSpace();
  const auto written =
      CallNext<ssize_t>("write", descriptor, bytes, IsDue("kill", step) ? size / 2 : size);
  if (IsDue("kill", step)) std::raise(SIGKILL);
  return written;
}

INTERPOSE(int, mkdir, const char* path, mode_t mode) {
  return IsDue("full", steps + 1) ? NoSpace() : Step<int>("mkdir", path, mode);
}

INTERPOSE(int, mkdirat, int folder, const char* path, mode_t mode) {
  return IsDue("full", steps + 1) ? NoSpace() : Step<int>("mkdirat", folder, path, mode);
}

INTERPOSE(ssize_t, recv, int socket, void* bytes, std::size_t size, int flags) {
  return Step<ssize_t>("recv", socket, bytes, size, flags);
}
INTERPOSE(int, rename, const char* from, const char* to) { return Step<int>("rename", from, to); }
INTERPOSE(int, renameat, int fromFolder, const char* from, int toFolder, const char* to) {
  return Step<int>("renameat", fromFolder, from, toFolder, to);
}
INTERPOSE(int, renameat2, int fromFolder, const char* from, int toFolder, const char* to,
          unsigned flags) {
  return Step<int>("renameat2", fromFolder, from, toFolder, to, flags);
}
INTERPOSE(int, remove, const char* path) { return Step<int>("remove", path); }
INTERPOSE(int, unlink, const char* path) { return Step<int>("unlink", path); }
INTERPOSE(int, unlinkat, int folder, const char* path, int flags) {
  return Step<int>("unlinkat", folder, path, flags);
}
INTERPOSE(int, fsync, int descriptor) { return RecordedSync("fsync", descriptor, false); }
INTERPOSE(int, fdatasync, int descriptor) { return RecordedSync("fdatasync", descriptor, false); }
INTERPOSE(int, syncfs, int descriptor) { return RecordedSync("syncfs", descriptor, true); }
