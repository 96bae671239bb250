/*
 * Runs one DownloadJob for a list of bundles and carries what its threads report into the frame
 * loop. OnStart builds the job, and OnUpdate takes its news, enters stored files in the cache and
 * only then calls out about starts, progress and errors. The first error is kept until the news
 * marked as last, when the operation ends. OnAbort stops the job early and still records what was
 * stored.
 */
#include "platform/packages/downloader.h"

#include <algorithm>
#include <utility>

#include "platform/engine/console.h"
#include "platform/packages/bundle_cache.h"
#include "platform/packages/download_job.h"
#include "platform/packages/manifest_to_save.h"
#include "platform/packages/services.h"

namespace packages {
namespace {

void ReportStart(const BundleInfo& bundle) {
  engine::Guarded([&] { Downloader::onStartDownload(bundle.fileName, bundle.size); });
}

}  // namespace

Downloader::Downloader(Bundles bundles, std::shared_ptr<BundleCache> cache,
                       std::shared_ptr<IRemoteServices> remote, DownloadOptions options,
                       std::shared_ptr<ManifestToSave> manifest)
    : _bundles(std::move(bundles)),
      _cache(std::move(cache)),
      _remote(std::move(remote)),
      _options(options),
      _manifest(std::move(manifest)) {
  for (const auto& bundle : _bundles) _totalBytes += bundle->size;
}

Downloader::~Downloader() = default;

void Downloader::OnStart() {
  if (_bundles.empty()) return Succeed();
  std::vector<DownloadJob::File> files;
  files.reserve(_bundles.size());
  for (const auto& bundle : _bundles) {
    files.push_back(
        {bundle.get(), _remote->MainUrl(bundle->fileName), _remote->FallbackUrl(bundle->fileName)});
  }
  try {
    _job = std::make_unique<DownloadJob>(std::move(files), _cache->folder(), _options, _manifest);
  } catch (const core::IoError& error) {
    Fail(error.what());
  }
}

// Any callback may abort the download, so each is followed by a look at the status.
void Downloader::OnUpdate() {
  const DownloadJob::News news = _job->TakeNews();
  // Before any callback: the news has left the job, so if a callback aborted first, OnAbort would
  // not see these files.
  RecordStored(news.stored);
  for (const BundleInfo* bundle : news.started) {
    ReportStart(*bundle);
    // An abort has set `_job` to null, which ReportProgress would follow.
    if (isDone()) return;
  }
  ReportProgress();
  for (const DownloadJob::Failure& failure : news.failures) {
    if (isDone()) return;
    if (_firstError.empty()) _firstError = failure.error;
    if (onError) engine::Guarded([&] { onError(failure.bundle->fileName, failure.error); });
  }
  if (!news.isLast) return;
  // A file's error takes precedence over a failed save.
  if (_firstError.empty()) _firstError = news.saveError;
  _job = nullptr;
  if (_firstError.empty()) {
    Succeed();
  } else {
    Fail(_firstError);
  }
}

void Downloader::OnAbort() {
  if (!_job) return;
  _job->Stop();
  // News is taken after Stop, which commits the finished files, so those are in it too.
  const DownloadJob::News news = std::exchange(_job, nullptr)->TakeNews();
  RecordStored(news.stored);
  // A file that has entered the cache is never started again, so this is the last chance to tell.
  for (const BundleInfo* bundle : news.started) {
    if (_cache->Contains(*bundle)) ReportStart(*bundle);
  }
}

void Downloader::RecordStored(const std::vector<const BundleInfo*>& stored) {
  for (const BundleInfo* bundle : stored) _cache->Add(*bundle);
  _storedCount += static_cast<int>(stored.size());
}

void Downloader::ReportProgress() {
  // A failed attempt does not move the figure back.
  const std::int64_t bytes = std::max(_reportedBytes, _job->receivedBytes());
  if (bytes == _reportedBytes && _storedCount == _reportedCount) return;
  _reportedBytes = bytes;
  _reportedCount = _storedCount;
  // Counts files, not bytes: 3 stored of 4 give 0.75, whatever their sizes. The count is not zero
  // here, as OnStart ends an empty list at once.
  SetProgress(static_cast<float>(_storedCount) / static_cast<float>(totalCount()));
  if (onProgress) {
    engine::Guarded([&] { onProgress(totalCount(), _storedCount, _totalBytes, bytes); });
  }
}

}  // namespace packages
