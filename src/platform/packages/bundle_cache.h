#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/packages/manifest.h"

namespace packages {

// Knows the bundle files in a package's cache folder, by name and size. One thread at a time.
//
// A file gets its name only when it is verified and durable (see BundleDraft), so nothing is hashed
// here. Damage that keeps the size is found when the bundle is loaded.
class BundleCache {
 public:
  // Lists the folder, which need not exist, and deletes the drafts that a killed process left.
  explicit BundleCache(std::filesystem::path folder);

  [[nodiscard]] const std::filesystem::path& folder() const { return _folder; }
  [[nodiscard]] std::filesystem::path PathOf(const BundleInfo& bundle) const;
  [[nodiscard]] bool Contains(const BundleInfo& bundle) const;

  // Notes a file that was committed.
  void Add(const BundleInfo& bundle);

  // Deletes a file that failed its check, so that it is fetched again. Throws IoError.
  void Evict(const BundleInfo& bundle);

  // Forgets whatever the manifest does not name, and returns for deletion what of it has the name
  // of a bundle or a draft. Anything else in the folder is not this cache's to delete.
  [[nodiscard]] std::vector<std::filesystem::path> TakeUnused(const Manifest& manifest);

 private:
  std::filesystem::path _folder;
  std::unordered_map<std::string, std::int64_t> _sizes;
};

}  // namespace packages
