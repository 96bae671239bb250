#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/packages/download_options.h"
#include "platform/packages/operation.h"

namespace packages {

class BundleCache;
class DownloadJob;
class IRemoteServices;
class ManifestToSave;
struct BundleInfo;

// Fetches bundles into a package's cache, on other threads, from Start on. The callbacks are called
// from the frame loop, and their exceptions are logged.
//
// A file counts as downloaded once it is verified and durable. When one has used up its attempts,
// `onError` is called, the files under way are finished, and the operation fails. Once all are
// stored, the manifest that waited for them, if one is given, is saved before the operation
// succeeds; if that fails, the operation does. Give none with an empty list.
//
// Abort stops it, also from inside one of its callbacks: once Abort has returned, nothing more is
// called or written. What was downloaded stays.
class Downloader final : public Operation {
 public:
  using Bundles = std::vector<std::shared_ptr<const BundleInfo>>;

  Downloader(Bundles bundles, std::shared_ptr<BundleCache> cache,
             std::shared_ptr<IRemoteServices> remote, DownloadOptions options,
             std::shared_ptr<ManifestToSave> manifest = nullptr);
  ~Downloader() override;

  [[nodiscard]] int totalCount() const { return static_cast<int>(_bundles.size()); }
  [[nodiscard]] std::int64_t totalBytes() const { return _totalBytes; }

  // File name and error text.
  core::Action<const std::string&, const std::string&> onError;
  // Total count, current count, total bytes and current bytes; at most once a frame.
  core::Action<int, int, std::int64_t, std::int64_t> onProgress;

  // File name and size, once for each file that any downloader starts.
  static inline core::Event<const std::string&, std::int64_t> onStartDownload;

 private:
  void OnStart() override;
  void OnUpdate() override;
  void OnAbort() override;

  void RecordStored(const std::vector<const BundleInfo*>& stored);
  void ReportProgress();

  Bundles _bundles;
  std::shared_ptr<BundleCache> _cache;
  std::shared_ptr<IRemoteServices> _remote;
  DownloadOptions _options;
  std::shared_ptr<ManifestToSave> _manifest;
  std::unique_ptr<DownloadJob> _job;

  std::int64_t _totalBytes = 0;
  int _storedCount = 0;
  int _reportedCount = 0;
  std::int64_t _reportedBytes = 0;
  std::string _firstError;
};

}  // namespace packages
