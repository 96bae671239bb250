#include "platform/packages/simulated_manifest.h"

#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/packages/package_folders.h"

namespace packages {

namespace fs = std::filesystem;

fs::path BuildSimulatedManifest(std::string_view buildPipeline, const std::string& package) {
  try {
    if (buildPipeline != kBuildPipeline) {
      throw core::ArgumentError(core::Format("There is no build pipeline {0}", buildPipeline));
    }
    const PackageFolders folders(package);
    std::string list;
    for (const auto& entry : fs::recursive_directory_iterator(folders.looseAssets)) {
      if (!entry.is_regular_file()) continue;
      list += entry.path().lexically_relative(folders.looseAssets).generic_string() + '\n';
    }
    fs::path path = folders.own / "simulated.txt";
    core::ReplaceFile(path, core::AsBytes(list));
    return path;
  } catch (const std::exception& error) {
    engine::Console::LogError(
        core::Format("Cannot simulate the package {0}: {1}", package, error.what()));
    return {};
  }
}

Manifest ReadSimulatedManifest(const fs::path& path, const std::string& package) {
  if (path.empty()) throw core::IoError("There is no simulated manifest");
  const core::Bytes list = core::ReadFile(path);
  BundleInfo everything;
  for (const std::string_view location : core::Split(core::AsText(list), '\n')) {
    if (!location.empty()) everything.assets.emplace_back(location);
  }
  return {package, "Simulated", {std::move(everything)}};
}

}  // namespace packages
