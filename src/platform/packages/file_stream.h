#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/core/file.h"

namespace packages {

// Reads an existing file, which others may read at the same time. A derived class changes the bytes
// on their way. One thread at a time; every failure is an IoError.
class FileStream {
 public:
  explicit FileStream(std::filesystem::path path);
  virtual ~FileStream() = default;

  [[nodiscard]] std::uint64_t Length() const { return _file.Size(); }
  [[nodiscard]] std::uint64_t Position() const { return _position; }
  void SetPosition(std::uint64_t position);

  // Returns how many bytes were read: fewer than the buffer holds only at the end of the file.
  [[nodiscard]] virtual std::size_t Read(std::span<std::uint8_t> buffer);

 private:
  core::File _file;
  std::uint64_t _position = 0;
};

}  // namespace packages
