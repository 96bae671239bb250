#include "platform/packages/bundle_draft.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/error.h"
#include "platform/core/format.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kWriteBackStep = 4 * 1024 * 1024;

// Syncing the file system serves any number of files at once, but also waits for what other
// programs have written, so a few files are synced one by one.
constexpr std::size_t kMaxSingleSyncs = 16;

// The drafts are named "<stem>-<process>-<count>", so the stem is the prefix without its dash.
fs::path DraftStem(const fs::path& folder) {
  return folder / BundleDraft::kPrefix.substr(0, BundleDraft::kPrefix.size() - 1);
}

void SyncFileSystemOf(const fs::path& folder) {
  const core::File handle(folder, core::File::Mode::Read);
  if (syncfs(handle.descriptor()) != 0) core::ThrowIoError("sync", folder);
}

}  // namespace

BundleDraft::BundleDraft(const fs::path& folder, const BundleInfo& bundle)
    : _bundle(bundle), _file(core::CreateDraft(DraftStem(folder))) {}

BundleDraft::~BundleDraft() {
  // One that stays is deleted by the next start.
  if (!_isCommitted) unlink(_file.path().c_str());
}

void BundleDraft::Append(core::ByteView bytes) {
  if (std::ssize(bytes) > _bundle.size - _size) {
    throw core::FormatError(core::Format("The file is longer than its {0} bytes", _bundle.size));
  }
  _hasher.Add(bytes);
  _file.Write(bytes);
  _size += std::ssize(bytes);
  if (_size - _writtenBack >= kWriteBackStep) BeginWriteBack();
}

void BundleDraft::Restart() {
  if (ftruncate(_file.descriptor(), 0) != 0 || lseek(_file.descriptor(), 0, SEEK_SET) != 0) {
    core::ThrowIoError("write", _file.path());
  }
  _hasher = codec::Hasher(codec::Hasher::Algorithm::Sha256);
  _size = 0;
  _writtenBack = 0;
}

void BundleDraft::Verify() {
  if (_size != _bundle.size) {
    throw core::FormatError(core::Format("The file has {0} of its {1} bytes", _size, _bundle.size));
  }
  if (_hasher.Finish() != _bundle.sha256) {
    throw core::FormatError("The file does not have the SHA-256 that the manifest states");
  }
  BeginWriteBack();
  _file.Close();
}

void BundleDraft::Commit(std::span<const std::unique_ptr<BundleDraft>> drafts) {
  const fs::path folder = drafts.front()->_file.path().parent_path();
  if (drafts.size() > kMaxSingleSyncs) {
    SyncFileSystemOf(folder);
  } else {
    for (const auto& draft : drafts) core::File(draft->_file.path(), core::File::Mode::Read).Sync();
  }
  for (const auto& draft : drafts) draft->Rename();
  core::SyncFolder(folder);
}

// Lets the disk work while more bytes arrive. It is only a hint: the sync reports any failure.
void BundleDraft::BeginWriteBack() {
  sync_file_range(_file.descriptor(), _writtenBack, _size - _writtenBack, SYNC_FILE_RANGE_WRITE);
  _writtenBack = _size;
}

// A folder under the bundle's name goes, or is set aside as a draft, which the next start deletes
// where it can.
void BundleDraft::Rename() {
  const fs::path folder = _file.path().parent_path();
  const fs::path target = folder / _bundle.fileName;
  try {
    core::Rename(_file.path(), target, "store");
  } catch (const core::IoError&) {
    std::error_code ignored;
    if (!fs::is_directory(fs::symlink_status(target, ignored))) throw;
    core::RemoveOrSetAside(target, DraftStem(folder));
    core::Rename(_file.path(), target, "store");
  }
  _isCommitted = true;
}

}  // namespace packages
