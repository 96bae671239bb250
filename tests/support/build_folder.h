#pragma once

#include <filesystem>

// Where the build has put bin/, sample/ and this test program's folder.
inline std::filesystem::path BuildFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}
