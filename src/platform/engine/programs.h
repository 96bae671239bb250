#pragma once

#include <string>
#include <vector>

namespace engine {

// Starts another program and does not wait for it; it may outlive this process. The first
// argument names the program, by path or on PATH. No shell is involved. Throws IoError when the
// program cannot be started. Main thread only.
void StartProgram(std::vector<std::string> arguments);

}  // namespace engine
