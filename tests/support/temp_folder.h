/*
 * Gives a test a folder of its own, and turns whole files into text and back by way of core's byte
 * functions.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/file.h"

// A new folder that goes, with all it holds, when the object does.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the chosen name over the X's, so it needs this writable copy.
    std::string name = std::filesystem::temp_directory_path() / "keel-XXXXXX";
    if (!mkdtemp(name.data())) core::ThrowIoError("create", name);
    _path = name;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    // With an error_code, a failed removal does not throw from the destructor.
    std::filesystem::remove_all(_path, ignored);
  }

  [[nodiscard]] const std::filesystem::path& path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

inline std::string ReadText(const std::filesystem::path& file) {
  return std::string(core::AsText(core::ReadFile(file)));
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
  core::WriteFile(file, core::AsBytes(text));
}
