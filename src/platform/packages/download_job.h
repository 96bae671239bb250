#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/transport.h"
#include "platform/packages/bundle_draft.h"
#include "platform/packages/download_options.h"
#include "platform/packages/manifest_to_save.h"

namespace packages {

// The threads behind a Downloader. Each worker fetches one file after another over its own
// connection, hashing and writing as the bytes arrive. One more thread commits whatever the workers
// have finished since its last sync, so the batches grow with the time that the disk takes.
//
// The connections share one net::ByteMeter, so the stall floor is judged on the whole download: a
// slow line that they share gets through, and a host that trickles fails once its trickle is all
// that is left. A connection that gets no byte at all for a stall time-out fails on its own.
//
// Its members are for the main thread.
class DownloadJob {
 public:
  struct File {
    // Must outlive the job.
    const BundleInfo* bundle;
    std::string mainUrl;
    std::string fallbackUrl;
  };

  struct Failure {
    const BundleInfo* bundle;
    std::string error;
  };

  // What has happened since the last look.
  struct News {
    std::vector<const BundleInfo*> started;
    std::vector<const BundleInfo*> stored;
    std::vector<Failure> failures;
    // Why the manifest could not be saved.
    std::string saveError;
    // Nothing will follow.
    bool isLast = false;
  };

  // Throws IoError when the folder cannot be made. `manifest` may be null.
  DownloadJob(std::vector<File> files, std::filesystem::path folder, DownloadOptions options,
              std::shared_ptr<ManifestToSave> manifest);
  ~DownloadJob();

  [[nodiscard]] News TakeNews();
  // Without those of attempts that failed.
  [[nodiscard]] std::int64_t receivedBytes() const { return _receivedBytes; }

  // Drops the files under way, commits the finished ones and joins the threads.
  void Stop();

 private:
  void Work(const std::stop_token& stop);
  [[nodiscard]] const File* TakeFile();
  void FetchWithRetries(const File& file, net::Transport& transport, const std::stop_token& stop);
  [[nodiscard]] std::unique_ptr<BundleDraft> Fetch(const BundleInfo& bundle, const std::string& url,
                                                   net::Transport& transport,
                                                   const std::stop_token& stop);
  void ReportFailure(const BundleInfo& bundle, std::string error);
  void CommitBatches();
  void Commit(std::vector<std::unique_ptr<BundleDraft>> batch);

  // Call it with the mutex held.
  [[nodiscard]] bool hasFileToBegin() const { return !_isWindingDown && _nextFile < _files.size(); }

  const std::vector<File> _files;
  const std::filesystem::path _folder;
  const DownloadOptions _options;
  const std::shared_ptr<ManifestToSave> _manifest;
  const std::filesystem::path _trustedCertificates = net::TrustedCertificates();
  std::atomic<std::int64_t> _receivedBytes = 0;
  // Unlike _receivedBytes, it keeps what failed attempts brought: they used the line too.
  const std::shared_ptr<net::ByteMeter> _meter = std::make_shared<net::ByteMeter>(0);

  std::mutex _mutex;
  std::condition_variable _committerHasWork;
  std::size_t _nextFile = 0;
  // After a failure or a stop, no further file is begun.
  bool _isWindingDown = false;
  std::size_t _filesUnderWay = 0;
  std::vector<std::unique_ptr<BundleDraft>> _verified;
  News _news;

  std::vector<std::jthread> _workers;
  std::jthread _committer;
};

}  // namespace packages
