#pragma once

#include <cstdint>
#include <filesystem>
#include <source_location>
#include <span>
#include <string_view>

#include "platform/core/bytes.h"

// Files and folders. Every failure is an IoError that names the path and the reason.
namespace core {

// An open file, closed with the object and not inherited by other programs.
class File {
 public:
  enum class Mode {
    Read,
    Create,  // creates the file, or empties it
    Append,  // creates the file, or writes at its end
  };

  File(std::filesystem::path path, Mode mode);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  [[nodiscard]] const std::filesystem::path& path() const { return _path; }
  [[nodiscard]] int descriptor() const { return _descriptor; }
  [[nodiscard]] bool isOpen() const { return _descriptor >= 0; }
  [[nodiscard]] std::uint64_t Size() const;

  // Returns how many bytes were read: fewer than the buffer holds only at the end of the file.
  [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer);

  // Hands every byte to the operating system. Nothing is buffered here.
  void Write(ByteView bytes);

  // Returns once what was written would survive a power loss.
  void Sync();

  void Close();

 private:
  std::filesystem::path _path;
  int _descriptor = -1;
};

[[nodiscard]] Bytes ReadFile(const std::filesystem::path& path);

// Creates the file's folder when it is missing. A crash can leave part of the file.
void WriteFile(const std::filesystem::path& path, ByteView bytes);

// The same by write, sync, rename and a sync of the folder: a crash or a power loss leaves the old
// file or the new one. A folder that stands under the file's name is replaced too. Each writer has
// a draft of its own, so that two at once leave one whole file; drafts of ended processes go.
void ReplaceFile(const std::filesystem::path& path, ByteView bytes);

// Creates the folder and those above it that are missing, and syncs each new one and the folder
// that holds it, so that what is later put inside outlives a power loss.
void CreateFolders(const std::filesystem::path& folder);

// Deletes a file, or a folder with all it holds. One that does not exist is no failure.
void Remove(const std::filesystem::path& path);

// Makes the names in a folder durable, as File::Sync does a file's bytes.
void SyncFolder(const std::filesystem::path& folder);

// Throws "Cannot <action> <path>: <what errno says>".
[[noreturn]] void ThrowIoError(std::string_view action, const std::filesystem::path& path,
                               std::source_location where = std::source_location::current());

}  // namespace core
