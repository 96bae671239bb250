/*
 * Turns the command line into an exit status: it parses the options, runs one player and, when the
 * outcome carries a restart command line, replaces the process image through execv. An exception
 * that reaches main becomes one line on standard error and status 1.
 */
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "platform/core/file.h"
#include "player/player.h"

namespace {

// The new player takes over this process, so whoever started the first one sees how the last ends.
[[noreturn]] void StartAgain(std::vector<std::string> commandLine) {
  std::vector<char*> arguments;
  arguments.reserve(commandLine.size() + 1);
  for (std::string& argument : commandLine) arguments.push_back(argument.data());
  // execv finds the end of the list by this null, hence the extra slot reserved above.
  arguments.push_back(nullptr);

  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  // A successful execv discards output that is still buffered.
  std::cout.flush();
  execv(program.c_str(), arguments.data());
  // Reached only when execv failed, because on success it does not return.
  core::ThrowIoError("start", program);
}

player::ExitCode Play(std::vector<std::string> commandLine) {
  auto parsed = player::Options::Parse(std::move(commandLine));
  if (const auto* exitCode = std::get_if<player::ExitCode>(&parsed)) return *exitCode;

  auto outcome = player::Player::Play(std::get<player::Options>(std::move(parsed)));
  if (!outcome.restart.empty()) StartAgain(std::move(outcome.restart));
  return outcome.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return static_cast<int>(Play({argv, argv + argc}));
  } catch (const std::exception& error) {
    std::cerr << "keel-player: " << error.what() << '\n';
    return static_cast<int>(player::ExitCode::GameDidNotRun);
  }
}
