#include "platform/packages/download_job.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "platform/core/error.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"

namespace packages {
namespace {

using namespace std::chrono_literals;

// An error page is not worth keeping in memory.
constexpr std::size_t kMaxErrorBody = 64 * 1024;

// TCP recovers a lost packet within a second or two: a connection that is silent for less has not
// starved.
constexpr std::chrono::milliseconds kLeastStarvation = 2s;

// About what a host has written ahead into its connection's send buffer: closing a connection that
// lacks no more than this saves nothing.
constexpr std::int64_t kQueuedByAHost = 64 * 1024;

// How often the pacer looks at the connections.
constexpr std::chrono::milliseconds kPaceInterval = 1s;

std::chrono::milliseconds StallWindow(const DownloadOptions& options) {
  return std::max(options.timeout, std::chrono::milliseconds(1));
}

// How long a connection may get nothing while the others take the line, before it is paused: well
// within its own stall time-out, and within that of a host that gives up on a silent client.
std::chrono::milliseconds StarvationTime(const DownloadOptions& options) {
  return std::max(StallWindow(options) / 2, kLeastStarvation);
}

// Between two connections that cannot be made, within one attempt, at the most.
std::chrono::milliseconds ReconnectPause(const DownloadOptions& options) {
  return std::clamp(StallWindow(options) / 12, std::chrono::milliseconds(50),
                    std::chrono::milliseconds(5s));
}

// The first pause after a connection that could not be made, which doubles with each further one
// up to ReconnectPause. A phone that changes its network, or a host that restarts, refuses
// connections for a moment: the download goes on as soon as it can, and a line that stays dead is
// still tried only every few seconds.
constexpr std::chrono::milliseconds kFirstReconnectPause = 250ms;

std::uint64_t BytesIn(std::chrono::milliseconds time) {
  return net::kMinBytesPerSecond * static_cast<std::uint64_t>(time.count()) / 1000;
}

std::int64_t Seconds(std::chrono::steady_clock::duration time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time).count();
}

// False when the stop came first.
bool SleepUntil(std::chrono::steady_clock::time_point until, const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable_any never;
  std::unique_lock lock(mutex);
  return !never.wait_until(lock, stop, until, [] { return false; }) && !stop.stop_requested();
}

// Reads a number at the front of `text`, and takes it off.
bool TakeNumber(std::string_view& text, std::int64_t& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// Whether a Content-Range of "bytes FIRST-LAST/SIZE", the unit in any case and SIZE "*" where the
// host does not say, begins where the draft ends and ends where the file does.
bool IsRest(std::string_view text, std::int64_t from, std::int64_t size) {
  constexpr std::string_view kUnit = "bytes ";
  if (text.size() < kUnit.size() || !core::EqualsIgnoreCase(text.substr(0, kUnit.size()), kUnit))
    return false;
  text.remove_prefix(kUnit.size());
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (!TakeNumber(text, first) || !text.starts_with('-')) return false;
  text.remove_prefix(1);
  if (!TakeNumber(text, last) || !text.starts_with('/')) return false;
  text.remove_prefix(1);
  std::int64_t total = size;
  if (text == "*") {
    text = {};
  } else if (!TakeNumber(text, total)) {
    return false;
  }
  return text.empty() && first == from && last == size - 1 && total == size;
}

void CheckRest(const std::string& contentRange, std::int64_t from, std::int64_t size) {
  if (!IsRest(contentRange, from, size)) {
    const std::string expected = core::Format("bytes {0}-{1}/{2}", from, size - 1, size);
    throw core::FormatError(
        core::Format("The host sent \"{0}\" where \"{1}\" was asked for", contentRange, expected));
  }
}

}  // namespace

DownloadJob::Connection::Connection(const BundleInfo& bundle, std::uint64_t meter,
                                    std::int64_t remaining)
    : bundle(bundle), meterAtLastByte(meter), remaining(remaining) {}

DownloadJob::DownloadJob(std::vector<File> files, std::filesystem::path folder,
                         DownloadOptions options, std::shared_ptr<ManifestToSave> manifest)
    : _files(std::move(files)),
      _folder(std::move(folder)),
      _options(options),
      _manifest(std::move(manifest)),
      _pace(static_cast<std::size_t>(std::max(1, options.maxConcurrent)), Clock::now()) {
  core::CreateFolders(_folder);
  for (const File& file : _files) _waiting.push_back(std::make_unique<Fetch>(Fetch{.file = &file}));
  const std::size_t workers =
      std::min(_files.size(), static_cast<std::size_t>(std::max(1, options.maxConcurrent)));
  for (std::size_t i = 0; i < workers; ++i) {
    _workers.emplace_back([this](const std::stop_token& stop) { Work(stop); });
  }
  _pacer = std::jthread([this](const std::stop_token& stop) { Pace(stop); });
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
  _changed.notify_all();
  _workers.clear();
  if (_pacer.joinable()) {
    _pacer.request_stop();
    _pacer.join();
  }
  _changed.notify_all();
  if (_committer.joinable()) _committer.join();
}

void DownloadJob::Work(const std::stop_token& stop) {
  net::Transport transport(_trustedCertificates);
  while (std::unique_ptr<Fetch> fetch = TakeFile()) {
    const End end = FetchWithRetries(*fetch, transport, stop);
    {
      const std::lock_guard lock(_mutex);
      --_filesUnderWay;
      if (end == End::Stored) _pace.OnStored(fetch->pace);
      if (end == End::Paused) _waiting.push_front(std::move(fetch));
    }
    _changed.notify_all();
  }
}

std::unique_ptr<DownloadJob::Fetch> DownloadJob::TakeFile() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [&] {
    return !hasFileToBegin() ? _filesUnderWay == 0 || _isWindingDown
                             : _filesUnderWay < _pace.limit();
  });
  if (!hasFileToBegin()) return nullptr;
  std::unique_ptr<Fetch> fetch = std::move(_waiting.front());
  _waiting.pop_front();
  ++_filesUnderWay;
  if (!std::exchange(fetch->isStarted, true)) _news.started.push_back(fetch->file->bundle);
  return fetch;
}

DownloadJob::End DownloadJob::FetchWithRetries(Fetch& fetch, net::Transport& transport,
                                               const std::stop_token& stop) {
  const BundleInfo& bundle = *fetch.file->bundle;
  const std::chrono::milliseconds window = StallWindow(_options);
  while (!stop.stop_requested()) {
    const std::string& url = fetch.attempt % 2 == 0 ? fetch.file->mainUrl : fetch.file->fallbackUrl;
    const Clock::time_point began = Clock::now();
    if (fetch.draft) fetch.mostHeld = std::max(fetch.mostHeld, fetch.draft->size());
    std::string error;
    bool isUnreachable = false;
    std::size_t sharing = 1;
    std::chrono::milliseconds pause = kFirstReconnectPause;
    while (true) {
      std::string pauseReason;
      {
        const std::int64_t have = fetch.draft ? fetch.draft->size() : 0;
        Connection connection(bundle, _meter->load(), bundle.size - have);
        {
          const std::lock_guard lock(_mutex);
          _connections.push_back(&connection);
        }
        const std::stop_callback forward(stop, [&] { connection.stop.request_stop(); });
        error = TryOnce(fetch, url, transport, connection, isUnreachable);
        const std::lock_guard lock(_mutex);
        sharing = std::max<std::size_t>(1, _filesUnderWay);
        if (!error.empty()) {
          pauseReason = connection.pauseReason;
          // Starved first, it is not charged with an attempt, also where the line has stopped
          // since: its attempts then begin when the line stopped, as the others' do.
          if (pauseReason.empty() && hasStarved(connection, Clock::now())) {
            pauseReason =
                "its connection got no byte while the download's other connections "
                "took the line";
            if (_pace.isReceiving()) _pace.OnStarved(_filesUnderWay);
          }
        }
        std::erase(_connections, &connection);
      }
      if (error.empty()) return End::Stored;
      if (stop.stop_requested()) return End::Stopped;
      if (!pauseReason.empty()) {
        engine::Console::Log(core::Format(
            "Downloading {0} is paused at byte {1} of {2}: {3}. It goes on from there as soon as "
            "a connection is free.",
            bundle.fileName, fetch.draft ? fetch.draft->size() : 0, bundle.size, pauseReason));
        return End::Paused;
      }
      const Clock::time_point end = began + window;
      if (!isUnreachable || Clock::now() >= end) break;
      if (!SleepUntil(std::min(Clock::now() + std::min(pause, ReconnectPause(_options)), end),
                      stop)) {
        return End::Stopped;
      }
      pause *= 2;
      if (Clock::now() >= end) break;
    }
    const std::string cause = core::Format(
        "{0}: {1}{2}", url, error,
        isUnreachable ? core::Format(" (tried for {0} s)", Seconds(Clock::now() - began)) : "");
    const std::int64_t have = fetch.draft ? fetch.draft->size() : 0;
    if (hasMovedOn(fetch, began, sharing)) {
      engine::Console::Log(core::Format(
          "Downloading {0} was cut at byte {1} of {2}, {3} bytes further than ever before, and "
          "goes on from byte {1}: {4}",
          bundle.fileName, have, bundle.size, have - fetch.mostHeld, cause));
      fetch.mostHeld = have;
      continue;
    }
    if (fetch.attempt >= _options.retries) {
      ReportFailure(bundle, cause);
      return End::Failed;
    }
    ++fetch.attempt;
    engine::Console::LogWarning(core::Format(
        "Downloading {0} failed on attempt {1} of {2}, and attempt {3} begins now, from byte {4}: "
        "{5}",
        bundle.fileName, fetch.attempt, _options.retries + 1, fetch.attempt + 1,
        fetch.draft ? fetch.draft->size() : 0, cause));
  }
  return End::Stopped;
}

std::string DownloadJob::TryOnce(Fetch& fetch, const std::string& url, net::Transport& transport,
                                 Connection& connection, bool& isUnreachable) {
  const BundleInfo& bundle = *fetch.file->bundle;
  isUnreachable = false;
  try {
    if (!fetch.draft) fetch.draft = std::make_unique<BundleDraft>(_folder, bundle);
    BundleDraft& draft = *fetch.draft;
    const std::int64_t from = draft.size();
    const Clock::time_point began = Clock::now();
    if (from < bundle.size) {
      std::vector<net::Header> headers;
      if (from > 0) {
        headers.emplace_back("Range", core::Format("bytes={0}-", from));
        if (!fetch.validator.empty()) headers.emplace_back("If-Range", fetch.validator);
      }
      const net::Request request{
          .url = url,
          .headers = std::move(headers),
          .stallTimeout = _options.timeout,
          .meter = _meter,
          .sink =
              [&](core::ByteView bytes) {
                draft.Append(bytes);
                _receivedBytes += std::ssize(bytes);
                connection.lastByteAt = Clock::now();
                connection.hasByte = true;
                connection.meterAtLastByte = _meter->load() + bytes.size();
                connection.remaining = bundle.size - draft.size();
              },
          .onBodyHead = [&](const net::BodyHead& head) { TakeBodyHead(fetch, head, from); },
          .maxBufferedBody = kMaxErrorBody,
      };
      const net::Response response = transport.Perform(request, connection.stop.get_token());
      if (response.result != net::Result::Success) {
        isUnreachable = response.isUnreachable;
        // What the sink could not take may be half written. A host that answers a request for
        // the rest with an error may well send the whole file, and would answer the same again.
        if (response.result == net::Result::DataProcessingError ||
            (from > 0 && response.result == net::Result::ProtocolError)) {
          DropDraft(fetch);
        }
        return response.error;
      }
    }
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max<Clock::duration>(Clock::now() - began, std::chrono::milliseconds(1)));
    fetch.pace = static_cast<std::uint64_t>((draft.size() - from) * 1000 / milliseconds.count());
    try {
      draft.Verify();
    } catch (const core::FormatError&) {
      DropDraft(fetch);
      throw;
    }
    const std::lock_guard lock(_mutex);
    _verified.push_back(std::move(fetch.draft));
    return "";
  } catch (const std::exception& error) {
    return error.what();
  }
}

// A host that has lost the validator's file, or that ignores ranges, sends the whole file.
void DownloadJob::TakeBodyHead(Fetch& fetch, const net::BodyHead& head, std::int64_t from) {
  BundleDraft& draft = *fetch.draft;
  if (head.status == 206 && from > 0)
    return CheckRest(head.contentRange, from, draft.bundle().size);
  if (draft.size() > 0) {
    _receivedBytes -= draft.size();
    draft.Restart();
  }
  // If-Range takes a strong validator only: the bytes of two files with one weak entity tag may
  // differ. The date stands in where there is no tag.
  if (head.entityTag.empty()) {
    fetch.validator = head.lastModified;
  } else {
    fetch.validator = head.entityTag.starts_with("W/") ? "" : head.entityTag;
  }
}

bool DownloadJob::hasMovedOn(const Fetch& fetch, Clock::time_point began, std::size_t sharing) {
  const std::int64_t gained = (fetch.draft ? fetch.draft->size() : 0) - fetch.mostHeld;
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
  return gained > 0 && static_cast<std::uint64_t>(gained) * 1000 * sharing >=
                           net::kMinBytesPerSecond * static_cast<std::uint64_t>(milliseconds);
}

void DownloadJob::DropDraft(Fetch& fetch) {
  if (fetch.draft) _receivedBytes -= fetch.draft->size();
  fetch.draft = nullptr;
  fetch.validator.clear();
}

void DownloadJob::ReportFailure(const BundleInfo& bundle, std::string error) {
  {
    const std::lock_guard lock(_mutex);
    _isWindingDown = true;
    _news.failures.push_back({&bundle, std::move(error)});
  }
  _changed.notify_all();
}

void DownloadJob::Pace(const std::stop_token& stop) {
  std::unique_lock lock(_mutex);
  while (!_changed.wait_for(lock, stop, kPaceInterval, [] { return false; })) {
    if (stop.stop_requested()) return;
    const std::size_t limit = _pace.limit();
    PaceOnce(Clock::now());
    if (_pace.limit() > limit) _changed.notify_all();
  }
}

void DownloadJob::PaceOnce(Clock::time_point now) {
  _pace.Sample(now, _meter->load(), _filesUnderWay);
  std::vector<Connection*> open;
  for (Connection* connection : _connections) {
    if (!connection->pauseReason.empty()) continue;
    if (_pace.isReceiving() && hasStarved(*connection, now)) {
      connection->pauseReason = core::Format(
          "this connection got no byte for {0} s while the download's other connections took the "
          "line",
          Seconds(now - connection->lastByteAt.load()));
      connection->stop.request_stop();
      _pace.OnStarved(_filesUnderWay);
    } else {
      open.push_back(connection);
    }
  }
  const std::size_t excess = _pace.ToClose(open.size());
  if (excess == 0) return;
  // The files with the most to come make way, and those nearly done go on: the host has most
  // likely queued all that they lack already, and would have sent it for nothing.
  std::ranges::sort(open, std::greater{},
                    [](const Connection* connection) { return connection->remaining.load(); });
  for (std::size_t i = 0; i < excess && open[i]->remaining >= kQueuedByAHost; ++i) {
    open[i]->pauseReason =
        core::Format("the line brings about {0} bytes a second to {1} connections, enough for {2}",
                     _pace.rate(), open.size(), _pace.limit());
    open[i]->stop.request_stop();
  }
}

bool DownloadJob::hasStarved(const Connection& connection, Clock::time_point now) const {
  const std::chrono::milliseconds starvation = StarvationTime(_options);
  if (_connections.size() <= 1 || now - connection.lastByteAt.load() < starvation ||
      _meter->load() - connection.meterAtLastByte < BytesIn(starvation)) {
    return false;
  }
  // A host may take its time over an answer's first byte. Where the line has a share for each
  // connection, this one too, the others leave it room, and it waits on its host.
  return connection.hasByte ||
         _pace.lastSecond() <
             ConnectionPace::kShare * static_cast<std::uint64_t>(_connections.size());
}

void DownloadJob::CommitBatches() {
  std::unique_lock lock(_mutex);
  while (true) {
    _changed.wait(lock,
                  [&] { return !_verified.empty() || (_filesUnderWay == 0 && !hasFileToBegin()); });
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
