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

  // Deletes whatever stands in the place of one of the writable folders. A link counts as such,
  // even to a folder, and only the link goes: what it leads to lies outside the data folder, and
  // nothing there is listed, written or deleted. Throws IoError.
  void ClearObstacles() const;
};

}  // namespace packages
