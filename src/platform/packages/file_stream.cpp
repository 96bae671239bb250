/*
 * Reads a file onward from a position that it counts itself, in step with the descriptor's own
 * offset.
 */
#include "platform/packages/file_stream.h"

#include <unistd.h>

#include <utility>

namespace packages {

FileStream::FileStream(std::filesystem::path path)
    : _file(std::move(path), core::File::Mode::Read) {}

void FileStream::SetPosition(std::uint64_t position) {
  if (lseek(_file.descriptor(), static_cast<off_t>(position), SEEK_SET) < 0) {
    core::ThrowIoError("seek in", _file.path());
  }
  // Set only after the seek has succeeded, so a failed one keeps the old count.
  _position = position;
}

std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
  const std::size_t count = _file.Read(buffer);
  _position += count;
  return count;
}

}  // namespace packages
