// Preloaded into the player, this counts its steps of progress: every change to a file or folder,
// and every read from a socket. At step FAULT_AT it brings about FAULT:
//   kill   SIGKILL, in the middle of the write if it is one
//   full   from here on, nothing more fits on the disk
// It prints the number of steps when the process ends.

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

std::atomic<long> steps;

bool IsDue(std::string_view fault, long step) {
  static const std::string_view chosen = std::getenv("FAULT");
  static const long at = std::atol(std::getenv("FAULT_AT"));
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

}  // namespace

// Under other names, so that these need not repeat the system's declarations to the letter.
#define INTERPOSE(Result, name, ...)                \
  Result Interposed_##name(__VA_ARGS__) asm(#name); \
  Result Interposed_##name(__VA_ARGS__)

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

INTERPOSE(ssize_t, recv, int socket, void* bytes, std::size_t size, int flags) {
  return Step<ssize_t>("recv", socket, bytes, size, flags);
}
INTERPOSE(int, rename, const char* from, const char* to) { return Step<int>("rename", from, to); }
INTERPOSE(int, remove, const char* path) { return Step<int>("remove", path); }
INTERPOSE(int, unlink, const char* path) { return Step<int>("unlink", path); }
INTERPOSE(int, unlinkat, int folder, const char* path, int flags) {
  return Step<int>("unlinkat", folder, path, flags);
}
INTERPOSE(int, fsync, int descriptor) { return Step<int>("fsync", descriptor); }
INTERPOSE(int, fdatasync, int descriptor) { return Step<int>("fdatasync", descriptor); }
INTERPOSE(int, syncfs, int descriptor) { return Step<int>("syncfs", descriptor); }
