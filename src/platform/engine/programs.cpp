#include "platform/engine/programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/file.h"
#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"

namespace engine {
namespace {

tasks::Task<> Reap(pid_t child) {
  while (waitpid(child, nullptr, WNOHANG) == 0) {
    co_await tasks::Delay(std::chrono::seconds(1), tasks::TimeMode::Unscaled);
  }
}

}  // namespace

void StartProgram(std::vector<std::string> arguments) {
  std::vector<char*> pointers;
  pointers.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  pid_t child = 0;
  errno = posix_spawnp(&child, arguments.at(0).c_str(), nullptr, nullptr, pointers.data(), environ);
  if (errno != 0) core::ThrowIoError("start", arguments[0]);
  Reap(child).Forget();
}

}  // namespace engine
