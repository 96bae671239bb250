/*
 * Takes a package through its life against a local server: Restart initialises it, UpdateManifest
 * and Update bring it up to date, and Load reads an asset. Each call steps frames until its work
 * has ended. Restart must come first, because it sets the `package` that the others use.
 */
#include "support/package_fixture.h"

#include "launch/packages/initializer.h"
#include "launch/version/patch_config.h"

using packages::PackageManager;

PackageFixture::PackageFixture() {
  publisher.Trust();
  server.ServeFolder(folder / "site");
  PatchConfig::SetResHost(server.Url());
}

std::string PackageFixture::Restart(packages::PlayMode mode) {
  PackageManager::DestroyPackage(kPackage);
  // Tells "not finished" from "finished without error", which is an empty text.
  std::optional<std::string> result;
  // Local, so the stepping below has to finish before this scope ends.
  tasks::RoutineGroup routines;
  routines.Start(Initializer::InitPackage(
      mode, kPackage, std::string(packages::kBuildPipeline),
      [&](packages::OperationStatus, const std::string& error, const std::string&) {
        result = error;
      },
      true));
  StepUntil([&] { return result.has_value(); });
  package = PackageManager::GetPackage(kPackage);
  return *result;
}

std::string PackageFixture::UpdateManifest() {
  const auto version = Finish(package->RequestVersion(true, kTimeout));
  if (!version->succeeded()) return version->error();
  return Finish(package->UpdateManifest(version->packageVersion(), true, kTimeout))->error();
}

std::string PackageFixture::Update() {
  const std::string error = UpdateManifest();
  // Downloads only once the manifest is up to date; otherwise the manifest's error is returned.
  return error.empty()
             ? Finish(package->CreateDownloader({}, packages::DownloadFor::Update))->error()
             : error;
}

std::string PackageFixture::Load(const std::string& location) {
  const auto handle = Finish(package->LoadTextAsset(location));
  return handle->succeeded() ? std::string(handle->textAsset()->text())
                             : "failed: " + handle->error();
}

PackageFixture::Names PackageFixture::CachedFiles() const {
  Names names;
  // With an error code the iterator does not throw for a missing folder, and the result is an
  // empty set.
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(cacheFolder, missing)) {
    names.insert(entry.path().filename());
  }
  return names;
}
