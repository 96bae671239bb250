#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

#include "platform/core/file.h"

// Writes time-stamped entries to one file, from any thread. Each entry reaches the file, in one
// piece, before the call returns. Every failure is an IoError.
class LogWriter {
 public:
  // Creates the file's folder when it is missing. Whatever stands in the place of the folder, or
  // of the file, but a folder or a file with no other name is removed first, a link above all.
  LogWriter(const std::filesystem::path& path, core::File::Mode mode);

  // The first entry of a file comes after a byte-order mark.
  void WriteEntry(std::string_view text);
  void Close();

  [[nodiscard]] core::File& file() { return _fileStream; }

 private:
  std::mutex _mutex;
  core::File _fileStream;
  bool _isEmpty;
};
