/*
 * Works out a package's folders from the application's paths and clears what blocks the writable
 * ones.
 */
#include "platform/packages/package_folders.h"

#include "platform/core/file.h"
#include "platform/engine/application.h"
#include "platform/packages/file_names.h"

namespace packages {

namespace fs = std::filesystem;

PackageFolders::PackageFolders(const std::string& package)
    : own(Root() / package),
      shipped(engine::Application::info().streamingAssetsPath() / kPackagesFolder / package),
      looseAssets(engine::Application::info().dataPath / "LooseAssets" / package) {}

fs::path PackageFolders::Root() {
  return engine::Application::info().persistentDataPath / kPackagesFolder;
}

void PackageFolders::ClearObstacles() const {
  // Goes from the outermost folder inwards. If a link stood in the root's place, removing an inner
  // path first would reach through it.
  for (const fs::path& folder : {own.parent_path(), own, cache()})
    core::RemoveUnlessAFolder(folder);
}

}  // namespace packages
