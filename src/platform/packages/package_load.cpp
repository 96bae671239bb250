/*
 * Loads one text asset from loose files, the cache, the shipped data or the host. LoadTextAsset
 * wraps RunLoad in a tracked handle; RunLoad finds the bundle in the active manifest and shares an
 * asset that is still alive. Otherwise LoadFromBundle tries the possible files in turn, each
 * through LoadFromFile, which checks size and digest, and calls Fetch when none will do.
 */
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/scope_exit.h"
#include "platform/engine/console.h"
#include "platform/net/transport.h"
#include "platform/packages/bundle_cache.h"
#include "platform/packages/package.h"
#include "platform/packages/package_folders.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

void WarnOfDamage(const fs::path& file, const std::exception& error) {
  engine::Console::LogWarning(core::Format("The bundle {0} is damaged: {1}", file, error.what()));
}

}  // namespace

std::shared_ptr<AssetHandle> Package::LoadTextAsset(std::string location) {
  if (_isDestroyed) return nullptr;
  auto handle = std::make_shared<AssetHandle>(
      [&](SharedAsset* result) { return RunLoad(std::move(location), result); });
  Track(handle);
  handle->Start();
  return handle;
}

tasks::Routine Package::RunLoad(std::string location, SharedAsset* result) {
  ExpectInitialized();
  // Points at the bundle but shares ownership of the manifest, so the bundle outlives an update
  // during the load. It tests as null without a manifest or when the location is unknown.
  const SharedBundle bundle(_manifest, _manifest ? _manifest->BundleOf(location) : nullptr);
  if (!bundle) throw core::ArgumentError(core::Format("{0} has no asset {1}", _name, location));

  // The file name is part of the key, so after an update that moves the location to another bundle
  // file, the asset of the old version is not reused.
  const std::pair key(bundle->fileName, location);
  *result = _loadedAssets[key].lock();
  if (*result) co_return;

  if (_parameters.playMode == PlayMode::EditorSimulateMode) {
    const fs::path file = PackageFolders(_name).looseAssets / location;
    tasks::Job<core::Bytes> job([&file](const std::stop_token&) { return core::ReadFile(file); });
    co_await Finished(&job);
    *result = std::make_shared<TextAsset>(job.Take());
  } else {
    co_await LoadFromBundle(bundle, location, result);
  }
  // Looked up afresh, since the map may have changed during the waits. It holds a weak pointer, so
  // the map alone keeps no asset in memory.
  _loadedAssets[key] = *result;
}

// The cache comes first: it holds the replacement of a shipped file that is damaged.
tasks::Routine Package::LoadFromBundle(SharedBundle bundle, std::string location,
                                       SharedAsset* result) {
  if (hasHost() && _cache->Contains(*bundle)) {
    try {
      co_return co_await LoadFromFile(bundle, _cache->PathOf(*bundle), location, result);
    } catch (const core::Error& error) {
      WarnOfDamage(_cache->PathOf(*bundle), error);
      // A failed eviction must not end the load, which can still go on to the shipped file or the
      // host.
      engine::Guarded([&] { _cache->Evict(*bundle); });
    }
  }
  if (IsShipped(*bundle)) {
    const fs::path file = PackageFolders(_name).shipped / bundle->fileName;
    try {
      co_return co_await LoadFromFile(bundle, file, location, result);
    } catch (const core::Error& error) {
      WarnOfDamage(file, error);
      // Without a host there is neither a cache nor anything to fetch from, so the damage is the
      // final answer.
      if (!hasHost()) throw;
    }
  }
  co_await Fetch(bundle);
  co_await LoadFromFile(bundle, _cache->PathOf(*bundle), location, result);
}

tasks::Routine Package::LoadFromFile(SharedBundle bundle, fs::path file, std::string location,
                                     SharedAsset* result) {
  // The loader reads the whole file into memory, so one that has grown must not get that far.
  std::error_code error;
  // On failure file_size gives the largest value of its type, which differs from a stated size
  // such as 1000, so a missing file lands in this branch too.
  if (std::cmp_not_equal(fs::file_size(file, error), bundle->size)) {
    throw core::IoError(error ? error.message() : "It has the wrong size");
  }

  const BundleFileInfo info{bundle->name, file, bundle->contentCrc};
  // Declared before the task and the bundle, so it is destroyed after both.
  std::shared_ptr<FileStream> stream;
  const tasks::Task<AssetBundle> load =
      _parameters.decryption ? _parameters.decryption->LoadAssetBundleAsync(info, stream)
                             : AssetBundle::LoadFromFileAsync(file, bundle->contentCrc);
  const AssetBundle loaded = co_await load;
  if (loaded.sha256() != bundle->contentSha256) {
    throw core::FormatError("It does not have the SHA-256 that the manifest states");
  }
  *result = loaded.Find(location);
  if (!*result) throw core::FormatError(core::Format("It does not hold {0}", location));
}

tasks::Routine Package::Fetch(SharedBundle bundle) {
  // It fills the cache only: the rest of an update that waits to be saved may still be missing.
  const auto downloader =
      NewDownloader({bundle}, {.timeout = net::StallTimeout()}, DownloadFor::Assets);
  // Stops the download if this routine is destroyed while it waits. After a normal end Abort does
  // nothing.
  const core::ScopeExit stop([&downloader] { downloader->Abort(); });
  downloader->Start();
  co_await downloader->Completion();
  // Completion never throws, so the outcome has to be asked for.
  if (downloader->succeeded()) co_return;
  const std::string reason = core::Format("Cannot fetch a bundle: {0}", downloader->error());
  engine::Console::LogWarning(reason);
  throw core::IoError(reason);
}

}  // namespace packages
