/*
 * Writes a signed manifest once at most, holding the mutex throughout the write so that Supersede
 * can tell for certain whether it was saved.
 */
#include "platform/packages/manifest_to_save.h"

#include <utility>

#include "platform/core/file.h"

namespace packages {

ManifestToSave::ManifestToSave(std::filesystem::path file, core::Bytes signedManifest)
    : _file(std::move(file)), _signedManifest(std::move(signedManifest)) {}

void ManifestToSave::Save() {
  const std::lock_guard lock(_mutex);
  if (_isSaved || _isSuperseded) return;
  try {
    core::ReplaceFile(_file, _signedManifest);
  } catch (const core::IoError& error) {
    throw core::IoError(
        "The disk refused to save the manifest at " + _file.string() + ": " + error.what(),
        std::current_exception());
  }
  // Reached only when the file was replaced, so after an IoError another Save tries again.
  _isSaved = true;
}

bool ManifestToSave::isSaved() const {
  const std::lock_guard lock(_mutex);
  return _isSaved;
}

bool ManifestToSave::Supersede() {
  const std::lock_guard lock(_mutex);
  _isSuperseded = true;
  return _isSaved;
}

}  // namespace packages
