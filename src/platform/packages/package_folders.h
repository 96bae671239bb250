#pragma once

#include <filesystem>
#include <string>

namespace packages {

// Where one package's files lie on this device. Create it on the main thread.
struct PackageFolders {
  explicit PackageFolders(const std::string& package);

  // In the persistent data.
  [[nodiscard]] static std::filesystem::path Root();
  std::filesystem::path own;
  [[nodiscard]] std::filesystem::path cache() const { return own / "bundles"; }
  [[nodiscard]] std::filesystem::path savedManifest() const { return own / "active.manifest"; }

  // In the packaged data.
  std::filesystem::path shipped;
  std::filesystem::path looseAssets;

  // Deletes whatever stands in the place of one of the writable folders. Throws IoError.
  void ClearObstacles() const;
};

}  // namespace packages
