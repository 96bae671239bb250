/*
 * Sets a package up from the files on the device, tracks its operations and tears it down.
 * Initialize starts RunInitialize, which checks the play mode and reads the key, lets a job run
 * the reader that LocalStateReader chose, and replaces the package's state once that has
 * succeeded. Start tracks an operation before it runs, so that Destroy can abort it through the
 * weak list. A package without remote services has no host, and the rest of its code branches on
 * that.
 */
#include "platform/packages/package.h"

#include <algorithm>

#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"
#include "platform/engine/settings.h"
#include "platform/packages/bundle_cache.h"
#include "platform/packages/file_names.h"
#include "platform/packages/manifest_to_save.h"
#include "platform/packages/package_folders.h"
#include "platform/packages/package_manager.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

// What an initialisation finds on the disk.
struct LocalState {
  std::shared_ptr<const Manifest> manifest;
  std::shared_ptr<BundleCache> cache;
};

core::Bytes ReadPublicKey() {
  const std::string refusal =
      core::Format("The setting \"{0}\" does not hold a public key", kPublicKeySetting);
  try {
    core::Bytes key = codec::FromBase64(engine::Settings::GetString(kPublicKeySetting, ""));
    // Thrown inside the try on purpose: a wrong length and bad Base64 both leave as the same
    // refusal, which names the setting and carries the cause nested in it.
    if (key.size() != codec::ed25519::kKeySize) throw core::FormatError("It has the wrong length");
    return key;
  } catch (const core::FormatError&) {
    throw core::FormatError(refusal, std::current_exception());
  }
}

// Reads the manifests on the device, off the main thread.
struct ManifestReader {
  std::string package;
  PackageFolders folders;
  core::Bytes publicKey;

  [[nodiscard]] std::shared_ptr<const Manifest> Read(const fs::path& file) const {
    auto manifest = std::make_shared<Manifest>(
        Manifest::Open(core::ReadFile(file, Manifest::kMaxFileSize), publicKey));
    manifest->ExpectPackage(package);
    return manifest;
  }

  [[nodiscard]] fs::path shippedVersionFile() const {
    return folders.shipped / VersionFileName(package);
  }

  // The version file names the manifest to open. The manifest must then state that same version
  // itself, so a version file and a manifest from different builds are refused together.
  [[nodiscard]] std::shared_ptr<const Manifest> ReadShipped() const {
    const std::string version =
        ParseVersionText(core::AsText(core::ReadFile(shippedVersionFile(), kMaxVersionFileSize)));
    auto manifest = Read(folders.shipped / ManifestFileName(package, version));
    manifest->ExpectVersion(version);
    return manifest;
  }

  // A damaged manifest counts as none, since the host can replace it; so does one that this
  // device cannot hold in memory.
  [[nodiscard]] std::shared_ptr<const Manifest> ReadSavedOrShipped() const {
    // With an error code, a path that cannot be examined counts as absent instead of throwing, and
    // the search moves on to the shipped manifest.
    std::error_code ignored;
    try {
      if (fs::exists(folders.savedManifest(), ignored)) return Read(folders.savedManifest());
    } catch (const std::exception& error) {
      Warn("saved", folders.savedManifest(), error);
    }
    try {
      if (fs::exists(shippedVersionFile(), ignored)) return ReadShipped();
    } catch (const std::exception& error) {
      Warn("shipped", folders.shipped, error);
    }
    return nullptr;
  }

  void Warn(std::string_view which, const fs::path& where, const std::exception& error) const {
    engine::Console::LogWarning(core::Format("The {0} manifest of {1} in {2} is ignored: {3}",
                                             which, package, where.string(),
                                             core::ErrorReport::Of(error).summary));
  }
};

// Returns the work, so that everything that needs the main thread has been looked up.
core::Delegate<LocalState()> LocalStateReader(const InitParameters& parameters,
                                              ManifestReader reader) {
  switch (parameters.playMode) {
    case PlayMode::EditorSimulateMode:
      return [reader, path = parameters.simulatedManifestPath] {
        return LocalState{std::make_shared<Manifest>(ReadSimulatedManifest(path, reader.package))};
      };
    case PlayMode::OfflinePlayMode:
      return [reader] { return LocalState{reader.ReadShipped()}; };
    default:
      return [reader] {
        // Comes before the reads and before the cache is opened, since both use paths below these
        // folders.
        reader.folders.ClearObstacles();
        return LocalState{reader.ReadSavedOrShipped(),
                          std::make_shared<BundleCache>(reader.folders.cache())};
      };
  }
}

}  // namespace

Package::Package(std::string name) : _name(std::move(name)) {}

OperationStatus Package::initializeStatus() const {
  return _initialization ? _initialization->status() : OperationStatus::None;
}

std::string Package::version() const { return _manifest ? _manifest->version() : std::string(); }

std::shared_ptr<PackageOperation> Package::Initialize(InitParameters parameters) {
  // A failed initialisation may be tried again, with new parameters. One that runs or has
  // succeeded is returned as it is, and the parameters of this call are then ignored.
  if (!_initialization || _initialization->status() == OperationStatus::Failed) {
    // The lambda only borrows `parameters`, so it must be called before this method returns.
    // RunInitialize takes them by value and so keeps its own copy across its waits.
    _initialization = Start([&](std::string* result) { return RunInitialize(parameters, result); });
  }
  return _initialization;
}

tasks::Routine Package::RunInitialize(InitParameters parameters, std::string* result) {
  const PlayMode mode = parameters.playMode;
  if (mode == PlayMode::EditorSimulateMode || mode == PlayMode::OfflinePlayMode) {
    // Clearing both makes hasHost false for these modes, even if the caller passed services.
    parameters.builtinQuery = nullptr;
    parameters.remote = nullptr;
  } else if (!parameters.builtinQuery || !parameters.remote) {
    throw core::ArgumentError("This play mode needs a built-in query and remote services");
  }
  if (mode != PlayMode::EditorSimulateMode) _publicKey = ReadPublicKey();

  const ManifestReader reader{_name, PackageFolders(_name), _publicKey};
  const auto read = LocalStateReader(parameters, reader);
  tasks::Job<LocalState> job([read](const std::stop_token&) { return read(); });
  co_await Finished(&job);
  LocalState state = job.Take();

  // Nothing above has touched the manifest, cache or parameters, so a failed read leaves them as
  // they were.
  _parameters = std::move(parameters);
  _cache = std::move(state.cache);
  _manifest = std::move(state.manifest);
  // The manifest was just found where the next start will look for it, so there is nothing left to
  // save.
  _isManifestKept = true;
  _manifestToSave = nullptr;
  *result = version();
  Log(core::Format("initialised at version \"{0}\"", *result));
}

std::shared_ptr<PackageOperation> Package::Start(PackageOperation::Work work) {
  auto operation = std::make_shared<PackageOperation>(std::move(work));
  Track(operation);
  operation->Start();
  return operation;
}

void Package::Track(const std::shared_ptr<Operation>& operation) {
  // Start tracks before it starts: an operation aborted here is already final, and the Start that
  // follows does nothing.
  if (_isDestroyed) return operation->Abort();
  // Tidying only when the list is full keeps thousands of loads linear.
  if (_operations.size() == _operations.capacity()) {
    std::erase_if(_operations, [](const auto& tracked) { return tracked.expired(); });
    // Leaves room in proportion to what survived. With 4 entries in a capacity of 4, all alive, it
    // grows to 8, and the next tidying waits for 4 more; with one alive, the capacity of 4 stays
    // and 3 places are free.
    _operations.reserve(2 * _operations.size());
  }
  _operations.push_back(operation);
}

void Package::Destroy() {
  // Set first, so that an operation which an OnAbort creates is aborted by Track at once. Moving
  // the list out keeps the loop valid whatever is tracked meanwhile.
  _isDestroyed = true;
  for (const auto& tracked : std::exchange(_operations, {})) {
    if (const auto operation = tracked.lock()) operation->Abort();
  }
  // Without it the status is None again, so ExpectInitialized throws from here on.
  _initialization = nullptr;
  _parameters = {};
  _cache = nullptr;
  _manifest = nullptr;
  _manifestToSave = nullptr;
  _loadedAssets.clear();
}

void Package::ExpectInitialized() const {
  if (isInitialized()) return;
  throw core::InvalidOperationError(core::Format("The package {0} is not initialised", _name));
}

// Without a host every bundle has to be in the package, and there is no query to ask. The order of
// the test matters, because builtinQuery is null then.
bool Package::IsShipped(const BundleInfo& bundle) const {
  return !hasHost() || _parameters.builtinQuery->Query(_name, bundle.name, bundle.fileName,
                                                       bundle.CrcText(), bundle.tags);
}

void Package::Log(const std::string& message) const {
  if (PackageManager::logEnabled) engine::Console::Log(core::Format("{0}: {1}", _name, message));
}

}  // namespace packages
