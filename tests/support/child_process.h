#pragma once

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program that a test starts, with nothing on its input and both outputs captured as one text.
// It is killed when this object goes, or the test dies. The waits throw after a minute.
class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> arguments);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  [[nodiscard]] pid_t id() const { return _id; }
  void Signal(int signal) const { kill(_id, signal); }

  // False when the output ended without the text.
  [[nodiscard]] bool AwaitOutput(std::string_view text);
  // The exit code, or 128 plus the signal that ended it.
  int AwaitExit();

  // What the waits have read so far.
  [[nodiscard]] const std::string& output() const { return _output; }

 private:
  bool ReadMore();

  pid_t _id = 0;
  int _pipe = -1;
  std::string _output;
  std::optional<int> _exitCode;
};

// A loopback port that was free a moment ago.
int FreePort();
