#pragma once

#include <cstdint>
#include <filesystem>
#include <source_location>
#include <span>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/error.h"

// Files and folders. Every failure is an IoError that names the path and the reason. Beneath the
// folder that the process holds (held_folder.h), no link is followed, on the way or at the end:
// a link there is a name like any other, which is opened as nothing, and removed or renamed itself.
namespace core {

// An open file, closed with the object and not inherited by other programs.
//
// Nothing that stands under a file's name makes an open, a read or a write wait: a FIFO or a
// device fails, or reads as empty, rather than blocking the thread.
class File {
 public:
  enum class Mode {
    Read,         // a file or a folder
    ReadOrMake,   // reads, and first makes an empty file when there is none
    Create,       // creates the file, or empties it
    Append,       // creates the file, or writes at its end
    CreateAfresh  // creates the file, and fails with EEXIST when anything has the name, a link too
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

// Throws NotAFileError when the path leads to anything but a regular file, or is a link beneath the
// held folder.
[[nodiscard]] Bytes ReadFile(const std::filesystem::path& path);

// The same for a file that no sound copy lets grow beyond `limit` bytes. A larger one, a sparse
// one too, throws FileTooLargeError before a byte of it is read.
[[nodiscard]] Bytes ReadFile(const std::filesystem::path& path, std::uint64_t limit);

// "Cannot read <path>: it is a folder", or "it is not a regular file" for a FIFO, a socket or a
// device. What stands there is not what the caller wrote, so it counts as damage.
struct NotAFileError : IoError {
  using IoError::IoError;
};

// "Cannot read <path>: it holds <n> bytes, more than such a file ever holds (<limit>)". Nothing
// that the caller wrote grows so large, so it counts as damage.
struct FileTooLargeError : IoError {
  using IoError::IoError;
};

// Creates "<stem>-<process>-<count>" for writing, with no two alike in a process. A name that
// something already has, a link too, is passed over rather than followed or reused; after a few
// such names this gives up.
[[nodiscard]] File CreateDraft(const std::filesystem::path& stem);

// Creates the file's folder when it is missing. A crash can leave part of the file.
void WriteFile(const std::filesystem::path& path, ByteView bytes);

// The same by write, sync, rename and a sync of the folder: a crash or a power loss leaves the old
// file or the new one. A folder that stands under the file's name is replaced too, or set aside as
// a draft when it cannot be deleted whole. Each writer has a draft of its own, so that two at once
// leave one whole file; drafts of ended processes go.
void ReplaceFile(const std::filesystem::path& path, ByteView bytes);

// Creates the folder and those above it that are missing, and syncs each new one and the folder
// that holds it, so that what is later put inside outlives a power loss.
void CreateFolders(const std::filesystem::path& folder);

// Deletes a file, or a folder with all it holds, and never what a link in it leads to. One that
// does not exist is no failure; folders nested deeper than a start ever makes fail, since each
// level holds a descriptor while it is emptied.
void Remove(const std::filesystem::path& path);

// The same, except that a folder which cannot be deleted whole, since it holds what this process
// may not delete, is renamed to a draft name of `stem` in its own folder, which needs only the
// right to write there. The name is then free, and what was set aside goes with the drafts of
// ended processes, where that works.
void RemoveOrSetAside(const std::filesystem::path& path, const std::filesystem::path& stem);

// Deletes "<stem>" and "<stem>-<process>-…" in the stem's folder where that process has ended:
// the drafts that writers left behind, and what was set aside.
void RemoveAbandonedDrafts(const std::filesystem::path& stem);

// Deletes what stands under a folder's name but is not a folder, a link to one above all, so that
// nothing that is made there next lands elsewhere. A missing folder is no failure.
void RemoveUnlessAFolder(const std::filesystem::path& folder);

// Gives `from` the name `to`, in place of a file or an empty folder that has it. A failure is
// "Cannot <action> <to>: <what errno says>".
void Rename(const std::filesystem::path& from, const std::filesystem::path& to,
            std::string_view action = "rename to");

// Makes the names in a folder durable, as File::Sync does a file's bytes.
void SyncFolder(const std::filesystem::path& folder);

// Throws "Cannot <action> <path>: <what errno says>".
[[noreturn]] void ThrowIoError(std::string_view action, const std::filesystem::path& path,
                               std::source_location where = std::source_location::current());

}  // namespace core
