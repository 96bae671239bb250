#include "platform/packages/bundle_cache.h"

#include <utility>

#include "platform/core/file.h"
#include "platform/packages/bundle_draft.h"
#include "platform/packages/file_names.h"

namespace packages {

namespace fs = std::filesystem;

namespace {

void TryRemove(const fs::path& path) {
  try {
    core::Remove(path);
  } catch (const core::IoError&) {  // NOLINT(bugprone-empty-catch): the next start tries again.
  }
}

}  // namespace

BundleCache::BundleCache(fs::path folder) : _folder(std::move(folder)) {
  // What cannot be listed or measured counts as missing, and is fetched again. A draft is
  // deleted, and one that cannot be yet, such as a folder set aside, is tried again next time.
  std::error_code error;
  for (fs::directory_iterator entry(_folder, error), end; entry != end; entry.increment(error)) {
    std::string name = entry->path().filename();
    if (name.starts_with(BundleDraft::kPrefix)) {
      TryRemove(entry->path());
      continue;
    }
    const std::uintmax_t size = entry->file_size(error);
    _sizes.emplace(std::move(name), error ? -1 : static_cast<std::int64_t>(size));
  }
}

fs::path BundleCache::PathOf(const BundleInfo& bundle) const { return _folder / bundle.fileName; }

bool BundleCache::Contains(const BundleInfo& bundle) const {
  const auto found = _sizes.find(bundle.fileName);
  return found != _sizes.end() && found->second == bundle.size;
}

void BundleCache::Add(const BundleInfo& bundle) { _sizes[bundle.fileName] = bundle.size; }

void BundleCache::Evict(const BundleInfo& bundle) {
  _sizes.erase(bundle.fileName);
  core::Remove(PathOf(bundle));
}

std::vector<fs::path> BundleCache::TakeUnused(const Manifest& manifest) {
  auto others = std::exchange(_sizes, {});
  for (const BundleInfo& bundle : manifest.bundles())
    _sizes.insert(others.extract(bundle.fileName));
  std::vector<fs::path> unused;
  unused.reserve(others.size());
  for (const auto& [name, size] : others) {
    if (IsBundleFileName(name) || name.starts_with(BundleDraft::kPrefix)) {
      unused.push_back(_folder / name);
    }
  }
  return unused;
}

}  // namespace packages
