/*
 * Starts a program in a process group of its own, with both outputs joined in one pipe, and
 * collects that text while waiting for a phrase or for the end. Both waits go through ReadMore,
 * which adds to the shared output until the pipe closes.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

ChildProcess::ChildProcess(std::vector<std::string> arguments) {
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  // execvp finds the end of the arguments by this null pointer.
  pointers.push_back(nullptr);
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0 || (_id = fork()) < 0) {
    throw std::runtime_error("Cannot start " + arguments[0]);
  }
  if (_id == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setpgid(0, 0);
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    // The copy made by dup2 lacks the close-on-exec flag, so it survives execvp while the original
    // pipe ends do not.
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    execvp(pointers[0], pointers.data());
    _exit(127);
  }
  // While the parent held this end open, reading would never report the end of the output.
  close(ends[1]);
  _pipe = ends[0];
}

ChildProcess::~ChildProcess() {
  if (!_exitCode) {
    // The group takes in the program's own children. The second kill covers a child that has not
    // yet reached setpgid.
    kill(-_id, SIGKILL);
    kill(_id, SIGKILL);
    waitpid(_id, nullptr, 0);
  }
  close(_pipe);
}

bool ChildProcess::AwaitOutput(std::string_view text) {
  while (_output.find(text) == std::string::npos) {
    if (!ReadMore()) return false;
  }
  return true;
}

int ChildProcess::AwaitExit() {
  // A process can be reaped only once, so the first result is kept; it also tells the destructor
  // that there is nothing left to kill.
  if (_exitCode) return *_exitCode;
  while (ReadMore()) continue;
  int status = 0;
  waitpid(_id, &status, 0);
  // An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
  return _exitCode.emplace(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

bool ChildProcess::ReadMore() {
  pollfd watched{.fd = _pipe, .events = POLLIN};
  if (poll(&watched, 1, 60'000) == 0)
    throw std::runtime_error("The program hangs after:\n" + _output);
  std::array<char, 4096> piece{};
  const ssize_t count = read(_pipe, piece.data(), piece.size());
  if (count > 0) _output.append(piece.data(), count);
  return count > 0;
}

int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // Port 0 lets the system choose, and getsockname then tells which port it chose.
  if (bind(probe, generic, size) != 0 || getsockname(probe, generic, &size) != 0) {
    throw std::runtime_error("There is no free port");
  }
  close(probe);
  return ntohs(address.sin_port);
}
