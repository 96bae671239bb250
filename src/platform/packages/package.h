#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/packages/asset_handle.h"
#include "platform/packages/downloader.h"
#include "platform/packages/package_operation.h"
#include "platform/packages/play_mode.h"
#include "platform/packages/services.h"

namespace packages {

class BundleCache;
class Manifest;
class ManifestToSave;
struct BundleInfo;

struct InitParameters {
  PlayMode playMode = PlayMode::HostPlayMode;
  // For the simulated mode: what BuildSimulatedManifest returned.
  std::filesystem::path simulatedManifestPath;
  // Without it, bundle files are read as they are.
  std::shared_ptr<IDecryptionServices> decryption;
  // These two are required in the host and web modes, and unused in the others.
  std::shared_ptr<IBuiltinQueryServices> builtinQuery;
  std::shared_ptr<IRemoteServices> remote;
};

// Whom a downloader serves. Only the update's own saves the manifest that UpdateManifest left
// waiting for its bundles; any other merely fills the cache, so that a later start never begins
// with a manifest whose bundles the update has not fetched.
enum class DownloadFor { Assets, Update };

// A named set of assets, in the one version that its active manifest describes. Main thread only.
//
// A manifest becomes active only with a valid signature, and an asset is handed out only from bytes
// that have the digest which the active manifest states. So whatever is in the cache or on the
// host, assets of two versions cannot mix.
//
// The operations are running when they are returned, except for downloaders.
class Package : public std::enable_shared_from_this<Package> {
 public:
  // Use PackageManager::CreatePackage.
  explicit Package(std::string name);

  [[nodiscard]] const std::string& name() const { return _name; }
  // Of the latest initialisation.
  [[nodiscard]] OperationStatus initializeStatus() const;
  [[nodiscard]] bool isInitialized() const {
    return initializeStatus() == OperationStatus::Succeed;
  }
  // Of the active manifest; empty without one.
  [[nodiscard]] std::string version() const;

  // Needs no network. Activates the saved manifest, else the shipped one, else (with a host) none.
  // Fails without the setting "packagePublicKey". While an earlier initialisation is running or has
  // succeeded, that one is returned.
  std::shared_ptr<PackageOperation> Initialize(InitParameters parameters);

  // Asks the host for its newest version. `appendTime` makes the address unique, to pass caches.
  std::shared_ptr<PackageOperation> RequestVersion(bool appendTime,
                                                   std::chrono::milliseconds timeout);

  // Activates the host's manifest of that version. With `save`, later starts begin with it: at once
  // when it names no bundle that is missing, else once a downloader for the update has stored all
  // that it fetches, so that a power loss never leaves a saved manifest without its bundles.
  std::shared_ptr<PackageOperation> UpdateManifest(std::string version, bool save,
                                                   std::chrono::milliseconds timeout);

  // For the bundles that are neither shipped nor cached: all of them, or those with any of the
  // tags. Null without an active manifest.
  [[nodiscard]] std::shared_ptr<Downloader> CreateDownloader(
      DownloadOptions options, DownloadFor purpose = DownloadFor::Assets);
  [[nodiscard]] std::shared_ptr<Downloader> CreateDownloader(
      const std::vector<std::string>& tags, DownloadOptions options,
      DownloadFor purpose = DownloadFor::Assets);

  // Deletes the cached bundles and drafts that the active manifest does not name, and nothing else;
  // none while a later start would not begin with that manifest, since the one it begins with may
  // need them.
  std::shared_ptr<PackageOperation> ClearUnusedCacheFiles();

  // A bundle that turns out to be missing or damaged is evicted and fetched from the host first.
  // Null once the package has been destroyed.
  [[nodiscard]] std::shared_ptr<AssetHandle> LoadTextAsset(std::string location);

 private:
  friend class PackageManager;

  using SharedBundle = std::shared_ptr<const BundleInfo>;
  using SharedAsset = std::shared_ptr<const TextAsset>;

  tasks::Routine RunInitialize(InitParameters parameters, std::string* result);
  tasks::Routine RunRequestVersion(bool appendTime, std::chrono::milliseconds timeout,
                                   std::string* result);
  tasks::Routine RunUpdateManifest(std::string version, bool save,
                                   std::chrono::milliseconds timeout, std::string* result);
  tasks::Routine RunClearUnusedCacheFiles(std::string* result);
  tasks::Routine RunLoad(std::string location, SharedAsset* result);

  tasks::Routine LoadFromBundle(SharedBundle bundle, std::string location, SharedAsset* result);
  tasks::Routine LoadFromFile(SharedBundle bundle, std::filesystem::path file, std::string location,
                              SharedAsset* result);
  tasks::Routine Fetch(SharedBundle bundle);

  std::shared_ptr<PackageOperation> Start(PackageOperation::Work work);
  [[nodiscard]] std::shared_ptr<Downloader> NewDownloader(Downloader::Bundles bundles,
                                                          DownloadOptions options,
                                                          DownloadFor purpose);
  [[nodiscard]] Downloader::Bundles MissingBundles(const std::shared_ptr<const Manifest>& manifest,
                                                   const std::vector<std::string>* tags) const;
  void SaveWaitingManifest();
  [[nodiscard]] bool isManifestKept() const;
  // Destroy aborts the operations that were tracked.
  void Track(const std::shared_ptr<Operation>& operation);
  void Destroy();

  void ExpectInitialized() const;
  [[nodiscard]] bool hasHost() const { return _parameters.remote != nullptr; }
  [[nodiscard]] bool IsShipped(const BundleInfo& bundle) const;
  void Log(const std::string& message) const;

  std::string _name;
  bool _isDestroyed = false;
  std::shared_ptr<PackageOperation> _initialization;
  std::vector<std::weak_ptr<Operation>> _operations;

  InitParameters _parameters;
  core::Bytes _publicKey;
  std::shared_ptr<BundleCache> _cache;
  std::shared_ptr<const Manifest> _manifest;
  // Whether the next start would begin with `_manifest`, as far as the package itself has seen to
  // it; isManifestKept also counts a save by a downloader.
  bool _isManifestKept = false;
  // What makes it so, once the update's download for it is done. Null once superseded.
  std::shared_ptr<ManifestToSave> _manifestToSave;
  // By bundle file and location.
  std::map<std::pair<std::string, std::string>, std::weak_ptr<const TextAsset>> _loadedAssets;
};

}  // namespace packages
