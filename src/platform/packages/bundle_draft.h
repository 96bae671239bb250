#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "platform/codec/digest.h"
#include "platform/core/file.h"
#include "platform/packages/manifest.h"

namespace packages {

// A bundle file on its way into a cache folder, under a name of its own, so that two downloads of
// one bundle never meet. It is deleted with the object unless it was committed. One thread at a
// time.
//
// Failures of the disk are IoErrors; bytes that are not the bundle's are FormatErrors.
class BundleDraft {
 public:
  // No bundle's file name begins so.
  static constexpr std::string_view kPrefix = "draft-";

  // The bundle must outlive the draft.
  BundleDraft(const std::filesystem::path& folder, const BundleInfo& bundle);
  BundleDraft(const BundleDraft&) = delete;
  BundleDraft& operator=(const BundleDraft&) = delete;
  ~BundleDraft();

  [[nodiscard]] const BundleInfo& bundle() const { return _bundle; }

  // Refuses bytes beyond the bundle's size.
  void Append(core::ByteView bytes);

  // The bytes appended so far.
  [[nodiscard]] std::int64_t size() const { return _size; }

  // Drops the bytes so far, for a host that sends the whole file again.
  void Restart();

  // Checks the size and the digest, and closes the file.
  void Verify();

  // Makes verified drafts of one folder durable, and only then gives them their bundles' names.
  static void Commit(std::span<const std::unique_ptr<BundleDraft>> drafts);
  [[nodiscard]] bool isCommitted() const { return _isCommitted; }

 private:
  void BeginWriteBack();
  void Rename();

  const BundleInfo& _bundle;
  codec::Hasher _hasher{codec::Hasher::Algorithm::Sha256};
  core::File _file;
  std::int64_t _size = 0;
  std::int64_t _writtenBack = 0;
  bool _isCommitted = false;
};

}  // namespace packages
