/*
 * Brings a package up to the host's version and tidies its cache. HostFile fetches the version
 * text or the manifest inside a job, from the main address or else the fallback. RunUpdateManifest
 * activates a checked manifest and either saves it at once or leaves it in _manifestToSave, which
 * NewDownloader passes to a downloader for the update. ClearUnusedCacheFiles works only when
 * isManifestKept says that the next start will use the active manifest. The package's members
 * change on the main thread, while jobs do the network and file work.
 */
#include <algorithm>
#include <utility>

#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"
#include "platform/net/transport.h"
#include "platform/packages/bundle_cache.h"
#include "platform/packages/file_names.h"
#include "platform/packages/manifest_to_save.h"
#include "platform/packages/package.h"
#include "platform/packages/package_folders.h"

namespace packages {
namespace {

// A small file on the resource host. Create it on the main thread and fetch it on another.
class HostFile {
 public:
  // Asks the remote services for both addresses here, so Fetch works on plain copies and does not
  // call them from another thread.
  HostFile(IRemoteServices& remote, const std::string& fileName, const std::string& query,
           std::size_t maxSize, std::chrono::milliseconds timeout)
      : _request{.url = remote.MainUrl(fileName) + query,
                 .timeout = timeout,
                 .maxBufferedBody = maxSize},
        _fallbackUrl(remote.FallbackUrl(fileName) + query) {}

  // Gives what `read` makes of the file. When the main address fails, or `read` refuses its answer,
  // a different fallback address is tried.
  template <class Read>
  auto Fetch(const std::stop_token& stop, Read read) const {
    try {
      return FetchFrom(_request.url, stop, read);
    } catch (const core::Error&) {
      // With equal addresses a second attempt would only repeat the first, so the first error
      // stands.
      if (_fallbackUrl == _request.url) throw;
    }
    return FetchFrom(_fallbackUrl, stop, read);
  }

 private:
  template <class Read>
  auto FetchFrom(const std::string& url, const std::stop_token& stop, Read read) const {
    // A copy, since the same HostFile may perform a second request with the other address.
    net::Request request = _request;
    request.url = url;
    net::Response response = net::Transport(_trustedCertificates).Perform(request, stop);
    try {
      // Thrown inside the try, so that a failed transfer and a refusal by `read` both get the
      // address in their message.
      if (response.result != net::Result::Success) throw core::IoError(response.error);
      return read(std::move(response.body));
    } catch (const core::Error& error) {
      throw core::IoError(core::Format("{0}: {1}", url, error.what()));
    }
  }

  net::Request _request;
  std::string _fallbackUrl;
  // Looked up when the object is created, not when the job runs.
  std::filesystem::path _trustedCertificates = net::TrustedCertificates();
};

// Counts microseconds since the epoch, so 1.5 seconds after it would give "?t=1500000".
std::string TimeQuery() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return core::Format("?t={0}", std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace

std::shared_ptr<PackageOperation> Package::RequestVersion(bool appendTime,
                                                          std::chrono::milliseconds timeout) {
  return Start([&](std::string* result) { return RunRequestVersion(appendTime, timeout, result); });
}

tasks::Routine Package::RunRequestVersion(bool appendTime, std::chrono::milliseconds timeout,
                                          std::string* result) {
  ExpectInitialized();
  // Without a host the active version is the only one there is, so it also counts as the newest.
  if (!hasHost()) {
    *result = version();
    co_return;
  }
  const HostFile file(*_parameters.remote, VersionFileName(_name), appendTime ? TimeQuery() : "",
                      kMaxVersionFileSize, timeout);
  tasks::Job<std::string> job([file](const std::stop_token& stop) {
    return file.Fetch(stop,
                      [](const core::Bytes& text) { return ParseVersionText(core::AsText(text)); });
  });
  co_await Finished(&job);
  *result = job.Take();
}

std::shared_ptr<PackageOperation> Package::UpdateManifest(std::string version, bool save,
                                                          std::chrono::milliseconds timeout) {
  return Start(
      [&](std::string* result) { return RunUpdateManifest(version, save, timeout, result); });
}

tasks::Routine Package::RunUpdateManifest(std::string version, bool save,
                                          std::chrono::milliseconds timeout, std::string* result) {
  ExpectInitialized();
  // Checked before the version becomes part of a file name and an address.
  if (!IsValidName(version)) throw core::ArgumentError("The version is not a valid name");
  // The active version needs no new fetch if it is saved, waits to be saved, or need not be saved.
  // If it was activated without `save` and is now wanted with it, it is fetched again, because its
  // signed bytes were not kept.
  if (version == this->version() && (_isManifestKept || _manifestToSave || !save)) {
    *result = version;
    co_return;
  }
  if (!hasHost()) throw core::InvalidOperationError("This play mode has no other version");

  const HostFile file(*_parameters.remote, ManifestFileName(_name, version), "",
                      Manifest::kMaxFileSize, timeout);
  // The job is joined before anything that it refers to goes.
  tasks::Job<std::pair<Manifest, core::Bytes>> job([&](const std::stop_token& stop) {
    // The checks run inside Fetch, so a main address that serves a manifest of another package or
    // version makes it try the fallback.
    return file.Fetch(stop, [&](core::Bytes signedManifest) {
      Manifest opened = Manifest::Open(signedManifest, _publicKey);
      opened.ExpectPackage(_name);
      opened.ExpectVersion(version);
      // The signed bytes travel along with the opened manifest, because the saved file is verified
      // against the public key again at the next start.
      return std::pair(std::move(opened), std::move(signedManifest));
    });
  });
  co_await Finished(&job);
  auto [opened, signedManifest] = job.Take();
  auto manifest = std::make_shared<const Manifest>(std::move(opened));

  // The manifest that waited gives way before this one is written, so that a download still running
  // for it cannot overwrite this one.
  if (_manifestToSave) _isManifestKept = std::exchange(_manifestToSave, nullptr)->Supersede();
  std::shared_ptr<ManifestToSave> toSave;
  if (save) {
    toSave = std::make_shared<ManifestToSave>(PackageFolders(_name).savedManifest(),
                                              std::move(signedManifest));
    // Judged by the new manifest, not the active one. If a bundle is missing, saving is left to a
    // downloader for the update.
    if (MissingBundles(manifest, nullptr).empty()) {
      tasks::Job<void> saving([toSave](const std::stop_token&) { toSave->Save(); });
      co_await Finished(&saving);
      // An exception here leaves the old manifest active, since it is replaced only after this.
      saving.Take();
    }
  }
  _manifest = std::move(manifest);
  // Three outcomes: without `save`, neither kept nor waiting; with it and no bundle missing, kept;
  // with it and some missing, not kept, and `toSave` waits for a downloader.
  _isManifestKept = toSave && toSave->isSaved();
  _manifestToSave = _isManifestKept ? nullptr : std::move(toSave);
  *result = version;
  Log(core::Format("updated to version \"{0}\"", version));
}

std::shared_ptr<Downloader> Package::CreateDownloader(DownloadOptions options,
                                                      DownloadFor purpose) {
  return _manifest ? NewDownloader(MissingBundles(_manifest, nullptr), options, purpose) : nullptr;
}

std::shared_ptr<Downloader> Package::CreateDownloader(const std::vector<std::string>& tags,
                                                      DownloadOptions options,
                                                      DownloadFor purpose) {
  return _manifest ? NewDownloader(MissingBundles(_manifest, &tags), options, purpose) : nullptr;
}

// Null stands for any tag, or none.
Downloader::Bundles Package::MissingBundles(const std::shared_ptr<const Manifest>& manifest,
                                            const std::vector<std::string>* tags) const {
  Downloader::Bundles missing;
  if (!hasHost()) return missing;
  for (const BundleInfo& bundle : manifest->bundles()) {
    // A bundle tagged a and b passes for the request b and c, since one common tag is enough. An
    // empty list of tags lets no bundle through, unlike null.
    if (tags && std::ranges::find_first_of(bundle.tags, *tags) == bundle.tags.end()) continue;
    // Each entry shares ownership of the manifest, so the downloader's bundles stay valid after
    // another manifest has become active.
    if (!_cache->Contains(bundle) && !IsShipped(bundle)) missing.emplace_back(manifest, &bundle);
  }
  return missing;
}

std::shared_ptr<Downloader> Package::NewDownloader(Downloader::Bundles bundles,
                                                   DownloadOptions options, DownloadFor purpose) {
  const bool isForUpdate = purpose == DownloadFor::Update;
  if (isForUpdate && bundles.empty()) SaveWaitingManifest();
  // Both uses of `bundles` come before it is moved into the downloader. A downloader for assets
  // gets null and therefore cannot save the manifest.
  auto toSave = isForUpdate && !bundles.empty() ? _manifestToSave : nullptr;
  auto downloader = std::make_shared<Downloader>(std::move(bundles), _cache, _parameters.remote,
                                                 options, std::move(toSave));
  Track(downloader);
  return downloader;
}

// Nothing that it names is left to fetch, so the manifest is saved here and now.
void Package::SaveWaitingManifest() {
  if (!_manifestToSave) return;
  try {
    _manifestToSave->Save();
    _isManifestKept = true;
    _manifestToSave = nullptr;
  } catch (const core::IoError& error) {
    // The manifest keeps waiting after a failed save, so a later downloader for the update can try
    // again.
    engine::Console::LogError(
        core::Format("The manifest of {0} was not saved: {1}", _name, error.what()));
  }
}

bool Package::isManifestKept() const {
  // A downloader shares the waiting object and may have saved it without changing the package's
  // flag, so the object is asked as well.
  return _isManifestKept || (_manifestToSave && _manifestToSave->isSaved());
}

std::shared_ptr<PackageOperation> Package::ClearUnusedCacheFiles() {
  return Start({this, &Package::RunClearUnusedCacheFiles});
}

tasks::Routine Package::RunClearUnusedCacheFiles(std::string* result) {
  ExpectInitialized();
  if (!_manifest)
    throw core::InvalidOperationError("Without a manifest no file is known to be unused");
  *result = version();
  // Without a host there is no cache to clear, so this counts as success.
  if (!hasHost()) co_return;
  if (!isManifestKept()) {
    Log("no unused files deleted while the manifest is not saved");
    co_return;
  }

  // The cache picks the files before the job starts, so the job only deletes from a fixed list.
  // The list lives in this routine, which waits for the job that refers to it.
  const auto unused = _cache->TakeUnused(*_manifest);
  tasks::Job<void> job([&unused](const std::stop_token& stop) {
    for (const std::filesystem::path& file : unused) {
      // After a stop request the remaining files are passed over and stay on the disk.
      if (!stop.stop_requested()) core::Remove(file);
    }
  });
  co_await Finished(&job);
  job.Take();
  Log(core::Format("{0} unused files deleted", unused.size()));
}

}  // namespace packages
