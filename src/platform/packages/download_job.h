#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/transport.h"
#include "platform/packages/bundle_draft.h"
#include "platform/packages/connection_pace.h"
#include "platform/packages/download_options.h"
#include "platform/packages/manifest_to_save.h"

namespace packages {

// The threads behind a Downloader. Each worker fetches one file after another over its own
// connection, hashing and writing as the bytes arrive. One more thread commits whatever the workers
// have finished since its last sync, so the batches grow with the time that the disk takes, and one
// paces the connections.
//
// The connections share one net::ByteMeter, so the stall floor is judged on the whole download: a
// slow line that they share gets through, and a host that trickles fails once its trickle is all
// that is left. A connection that gets no byte at all for a stall time-out fails on its own.
//
// A narrow line feeds fewer connections than the options allow, so a ConnectionPace sets how many
// files are under way. When it falls, or when a connection starves while the others take the line,
// files are paused: their connections are closed, and they go on from where they stopped as soon as
// a connection is free. A pause is not an attempt. An attempt that is cut asks for the rest of the
// file too, and the whole file's digest is checked as always; an error in answer to a request for
// the rest drops what came before, and the next attempt asks for the whole file.
//
// An attempt that brought the file further than it had ever been, at no less than its share of the
// stall floor over the attempt's time (the floor is the whole download's, divided among the files
// under way), has not failed: the next goes on from there uncharged, as a phone that
// changes its network cuts every connection and each is a step further. An attempt that brings
// nothing, the same bytes again, or a trickle is charged, so every file ends: each uncharged
// attempt brings bytes that no attempt before it did, of a file of known size.
//
// An attempt lasts a stall time-out at the least: when no connection can be made at all, it is
// tried again after a quarter of a second, and after a pause twice as long each further time up to
// a few seconds, until its time-out is over. A moment without a network costs about a moment, and
// an outage uses up a file's attempts no faster than a silent host does. Each charged attempt that
// is followed by another is logged as a warning, and each pause and each uncharged attempt as a
// note.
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
  // Of the files that are stored or under way.
  [[nodiscard]] std::int64_t receivedBytes() const { return _receivedBytes; }

  // Drops the files under way, commits the finished ones and joins the threads.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;

  // A file from its first attempt to its last.
  struct Fetch {
    const File* file;
    // What the attempts so far have brought; none before the first byte.
    std::unique_ptr<BundleDraft> draft;
    int attempt = 0;
    bool isStarted = false;
    // The first answer's entity tag, or else its date: the rest is asked for on that condition.
    std::string validator;
    // Bytes a second of the last attempt that brought any.
    std::uint64_t pace = 0;
    // The most bytes that the draft has held, which an attempt must pass to have moved it on.
    std::int64_t mostHeld = 0;
  };

  // An attempt's connection, while it is open. Its worker writes the atomics.
  struct Connection {
    Connection(const BundleInfo& bundle, std::uint64_t meter, std::int64_t remaining);

    const BundleInfo& bundle;
    std::stop_source stop;
    std::atomic<Clock::time_point> lastByteAt = Clock::now();
    std::atomic<bool> hasByte = false;
    std::atomic<std::uint64_t> meterAtLastByte;
    std::atomic<std::int64_t> remaining;
    // Why the pacer closed it; guarded by the mutex.
    std::string pauseReason;
  };

  enum class End { Stored, Failed, Paused, Stopped };

  void Work(const std::stop_token& stop);
  [[nodiscard]] std::unique_ptr<Fetch> TakeFile();
  [[nodiscard]] End FetchWithRetries(Fetch& fetch, net::Transport& transport,
                                     const std::stop_token& stop);
  // Empty when the file is verified.
  [[nodiscard]] std::string TryOnce(Fetch& fetch, const std::string& url, net::Transport& transport,
                                    Connection& connection, bool& isUnreachable);
  void TakeBodyHead(Fetch& fetch, const net::BodyHead& head, std::int64_t from);
  void DropDraft(Fetch& fetch);
  // The attempt that began then brought the draft past the most it had held, at its share of the
  // stall floor at least, with so many files under way.
  [[nodiscard]] static bool hasMovedOn(const Fetch& fetch, Clock::time_point began,
                                       std::size_t sharing);
  void ReportFailure(const BundleInfo& bundle, std::string error);

  void Pace(const std::stop_token& stop);
  // Call it with the mutex held.
  void PaceOnce(Clock::time_point now);
  // It got nothing for a while during which the others took the line. Only while the line still
  // moves is that worth closing it for; a line that has stopped since may have stopped it too.
  [[nodiscard]] bool hasStarved(const Connection& connection, Clock::time_point now) const;

  void CommitBatches();
  void Commit(std::vector<std::unique_ptr<BundleDraft>> batch);

  // Call it with the mutex held.
  [[nodiscard]] bool hasFileToBegin() const { return !_isWindingDown && !_waiting.empty(); }

  const std::vector<File> _files;
  const std::filesystem::path _folder;
  const DownloadOptions _options;
  const std::shared_ptr<ManifestToSave> _manifest;
  const std::filesystem::path _trustedCertificates = net::TrustedCertificates();
  std::atomic<std::int64_t> _receivedBytes = 0;
  // Unlike _receivedBytes, it keeps what failed attempts brought: they used the line too.
  const std::shared_ptr<net::ByteMeter> _meter = std::make_shared<net::ByteMeter>(0);

  std::mutex _mutex;
  // Any change that a waiting thread may be waiting for.
  std::condition_variable_any _changed;
  // In the order to begin them; a paused file comes first again.
  std::deque<std::unique_ptr<Fetch>> _waiting;
  ConnectionPace _pace;
  std::vector<Connection*> _connections;
  // After a failure or a stop, no further file is begun.
  bool _isWindingDown = false;
  std::size_t _filesUnderWay = 0;
  std::vector<std::unique_ptr<BundleDraft>> _verified;
  News _news;

  std::vector<std::jthread> _workers;
  std::jthread _pacer;
  std::jthread _committer;
};

}  // namespace packages
