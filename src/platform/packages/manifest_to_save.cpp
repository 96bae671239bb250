#include "platform/packages/manifest_to_save.h"

#include <utility>

#include "platform/core/file.h"

namespace packages {

ManifestToSave::ManifestToSave(std::filesystem::path file, core::Bytes signedManifest)
    : _file(std::move(file)), _signedManifest(std::move(signedManifest)) {}

void ManifestToSave::Save() {
  const std::lock_guard lock(_mutex);
  if (_isSaved || _isSuperseded) return;
  core::ReplaceFile(_file, _signedManifest);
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
