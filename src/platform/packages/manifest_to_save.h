#pragma once

#include <filesystem>
#include <mutex>

#include "platform/core/bytes.h"

namespace packages {

// A signed manifest that later starts are to begin with, but only once the bundles that the update
// fetches for it are durable: a power loss must never leave a saved manifest whose bundles it took
// away. The package hands it to the update's downloaders. Any thread.
class ManifestToSave {
 public:
  ManifestToSave(std::filesystem::path file, core::Bytes signedManifest);

  // Writes the manifest for good, unless that was done or another one has taken its place. Throws
  // IoError.
  void Save();
  [[nodiscard]] bool isSaved() const;

  // From now on Save does nothing. Returns whether it saved before; a Save under way is waited for.
  bool Supersede();

 private:
  const std::filesystem::path _file;
  const core::Bytes _signedManifest;
  mutable std::mutex _mutex;
  bool _isSaved = false;
  bool _isSuperseded = false;
};

}  // namespace packages
