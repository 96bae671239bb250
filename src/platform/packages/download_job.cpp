#include "platform/packages/download_job.h"

#include <algorithm>
#include <utility>

#include "platform/core/error.h"

namespace packages {

DownloadJob::DownloadJob(std::vector<File> files, std::filesystem::path folder,
                         DownloadOptions options, std::shared_ptr<ManifestToSave> manifest)
    : _files(std::move(files)),
      _folder(std::move(folder)),
      _options(options),
      _manifest(std::move(manifest)) {
  core::CreateFolders(_folder);
  const std::size_t workers =
      std::min(_files.size(), static_cast<std::size_t>(std::max(1, options.maxConcurrent)));
  for (std::size_t i = 0; i < workers; ++i) {
    _workers.emplace_back([this](const std::stop_token& stop) { Work(stop); });
  }
  _committer = std::jthread([this] { CommitBatches(); });
}

DownloadJob::~DownloadJob() { Stop(); }

DownloadJob::News DownloadJob::TakeNews() {
  const std::lock_guard lock(_mutex);
  return std::exchange(_news, {});
}

void DownloadJob::Stop() {
  {
    const std::lock_guard lock(_mutex);
    _isWindingDown = true;
  }
  for (std::jthread& worker : _workers) worker.request_stop();
  _workers.clear();
  _committerHasWork.notify_one();
  if (_committer.joinable()) _committer.join();
}

void DownloadJob::Work(const std::stop_token& stop) {
  net::Transport transport(_trustedCertificates);
  while (const File* file = TakeFile()) {
    FetchWithRetries(*file, transport, stop);
    {
      const std::lock_guard lock(_mutex);
      --_filesUnderWay;
    }
    _committerHasWork.notify_one();
  }
}

const DownloadJob::File* DownloadJob::TakeFile() {
  const std::lock_guard lock(_mutex);
  if (!hasFileToBegin()) return nullptr;
  const File& file = _files[_nextFile++];
  ++_filesUnderWay;
  _news.started.push_back(file.bundle);
  return &file;
}

void DownloadJob::FetchWithRetries(const File& file, net::Transport& transport,
                                   const std::stop_token& stop) {
  for (int attempt = 0; !stop.stop_requested(); ++attempt) {
    const std::string& url = attempt % 2 == 0 ? file.mainUrl : file.fallbackUrl;
    try {
      std::unique_ptr<BundleDraft> draft = Fetch(*file.bundle, url, transport, stop);
      const std::lock_guard lock(_mutex);
      _verified.push_back(std::move(draft));
      return;
    } catch (const std::exception& error) {
      if (attempt >= _options.retries)
        return ReportFailure(*file.bundle, url + ": " + error.what());
    }
  }
}

std::unique_ptr<BundleDraft> DownloadJob::Fetch(const BundleInfo& bundle, const std::string& url,
                                                net::Transport& transport,
                                                const std::stop_token& stop) {
  // An error page is not worth keeping in memory.
  constexpr std::size_t kMaxErrorBody = 64 * 1024;

  auto draft = std::make_unique<BundleDraft>(_folder, bundle);
  std::int64_t received = 0;
  const net::Request request{
      .url = url,
      .stallTimeout = _options.timeout,
      .meter = _meter,
      .sink =
          [&](core::ByteView bytes) {
            draft->Append(bytes);
            received += std::ssize(bytes);
            _receivedBytes += std::ssize(bytes);
          },
      .maxBufferedBody = kMaxErrorBody,
  };
  try {
    const net::Response response = transport.Perform(request, stop);
    if (response.result != net::Result::Success) throw core::IoError(response.error);
    draft->Verify();
    return draft;
  } catch (...) {
    _receivedBytes -= received;
    throw;
  }
}

void DownloadJob::ReportFailure(const BundleInfo& bundle, std::string error) {
  const std::lock_guard lock(_mutex);
  _isWindingDown = true;
  _news.failures.push_back({&bundle, std::move(error)});
}

void DownloadJob::CommitBatches() {
  std::unique_lock lock(_mutex);
  while (true) {
    _committerHasWork.wait(
        lock, [&] { return !_verified.empty() || (_filesUnderWay == 0 && !hasFileToBegin()); });
    if (_verified.empty()) break;
    auto batch = std::exchange(_verified, {});
    lock.unlock();
    Commit(std::move(batch));
    lock.lock();
  }
  // Neither a failure nor a stop, so every file is stored.
  if (_manifest && !_isWindingDown) {
    lock.unlock();
    std::string error;
    try {
      _manifest->Save();
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    lock.lock();
    _news.saveError = std::move(error);
  }
  _news.isLast = true;
}

void DownloadJob::Commit(std::vector<std::unique_ptr<BundleDraft>> batch) {
  try {
    BundleDraft::Commit(batch);
  } catch (const std::exception& error) {
    const auto first = std::ranges::find(batch, false, &BundleDraft::isCommitted);
    ReportFailure((first == batch.end() ? batch.back() : *first)->bundle(), error.what());
  }
  const std::lock_guard lock(_mutex);
  for (const auto& draft : batch) {
    if (draft->isCommitted()) _news.stored.push_back(&draft->bundle());
  }
}

}  // namespace packages
